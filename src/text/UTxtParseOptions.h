#pragma once

#include <QString>

#include "base/UDataConvertModel.h"

class TTxtReader;

// The parse settings of a text source, as the wizard page hands them to the read parser.
struct TTxtParseParams {
    QString FileName;
    QString EncodingName;
    qint64 StartRow = 0;
    bool MultiLine = false;
    bool HasHeader = false;
    char16_t Delimiter = 0;
    char16_t QuoteChar = 0;
    int ColumnCount = 0;
};

// The options object of a text source: encoding, first row, delimiter, quote character,
// header, multi-line records and column count.
class TTxtParseOptions : public TDataConvertModel {
public:
    QString FileName;
    QString EncodingName;
    qint64 StartRow = 0;
    char16_t Delimiter = 0;  // 0: none, the whole record is one field
    char16_t QuoteChar = 0;  // 0: none
    bool HasHeader = false;
    bool MultiLine = false;
    int ColumnCount = 0;  // 0: from the first record

    void SaveToIni(const QString& fileName, const QString& section) override;
    void LoadFromIni(const QString& fileName, const QString& section) override;
    bool SameAs(const TDataConvertModel* other) const override;
    // Sets the reader's file (which checks it), encoding, start row,
    // multi-line flag, delimiter, quote character, header flag and column count.
    void ApplyTo(TTxtReader* reader) const;

    // "TAB", "WHITESPACE", or the one character (0: empty).
    static QString DelimiterToText(char16_t delimiter);
    static char16_t TextToDelimiter(const QString& text);
    // A delimiter as a user types it: one character, or "TAB" or "WHITESPACE" in any letter
    // case. False for anything else (an empty text, several characters), which
    // TextToDelimiter would cut to its first character.
    static bool ParseDelimiterText(const QString& text, char16_t* delimiter);
    static QString QuoteToText(char16_t quote);
    static char16_t TextToQuote(const QString& text);
};
