#pragma once

#include "text/UFlatFileWriter.h"

// A delimited text file writer: one line per row, values quoted and escaped.
class TTxtWriter : public TFlatFileWriter {
public:
    QString Line;
    QString Delimiter = QStringLiteral(",");
    QString Quote = QStringLiteral("\"");
    bool WriteHeader = false;
    bool TrailingDelimiter = false;  // a delimiter after the last field too
    bool QuoteAll = true;
    bool RemoveLineBreaks = true;

    void SetDelimiter(const QString& delimiter) { Delimiter = delimiter; }
    void SetQuoteChar(QChar quote) { Quote = quote.isNull() ? QString() : QString(quote); }
    void SetWriteHeader(bool flag) { WriteHeader = flag; }
    void SetSourceFieldNames(const QStringList& names) { SourceFieldNames = names; }

    void BeforeWork() override;
    void NewRecord() override { Line.truncate(0); }
    void SetValue(int index, const QString& value) override;
    // One more value after the last field's (quoted, as a text).
    void AppendValue(const QString& value);
    void Write() override;

private:
    void AppendQuoted(const QString& text);
};
