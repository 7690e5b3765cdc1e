#pragma once

#include <QString>
#include <QStringList>

#include "text/UReadParser.h"
#include "text/UTxtParseOptions.h"

// Guesses delimiter, quote character, header and column count of a text file from its
// sample line (line StartRow) and lists the column names the text reader would produce.
// A setting the user chose is never overwritten by detection: its Need flag stays clear
// until the file, the encoding or the start row changes.
class TTxtReadParser : public TReadParser {
public:
    // Given settings.
    QString FileName;
    QString EncodingName;
    qint64 StartRow = 0;
    bool MultiLine = false;
    bool HasHeader = false;
    char16_t Delimiter = 0;
    char16_t QuoteChar = 0;
    int ColumnCount = 0;
    // Detected settings.
    bool DetectedHeader = false;
    char16_t DetectedDelimiter = 0;
    char16_t DetectedQuote = 0;
    int DetectedColumnCount = 0;
    // Line StartRow and the line after it.
    QString SampleLine;
    QString NextLine;
    bool NeedHeader = false;
    bool NeedDelimiter = false;
    bool NeedQuote = false;
    bool NeedColumnCount = false;
    // The last split, and after Update the column names.
    QStringList Fields;

    void Update(const TTxtParseParams& params);
    void Detect();
    // Takes the settings as the user's own (a loaded session): they count as detected and
    // nothing is detected again until the file, the encoding or the start row changes. The
    // column names follow the settings.
    void Adopt(const TTxtParseParams& params);

    // One level of quotes removed as field splitting does, when text starts with quote.
    static QString Dequoted(const QString& text, char16_t quote);

private:
    void SetAllNeeds();
    void Split(const QString& text, char16_t delimiter, char16_t quote);
    bool DetectQuote();
    void DetectDelimiter();
    void DetectHeader();
};
