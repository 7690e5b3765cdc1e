#include "UTxtWriter.h"

#include "UStrUtils.h"

void TTxtWriter::AppendQuoted(const QString& text) {
    const bool doubleQuotes = Quote == QLatin1String("\"");
    Line += Quote;
    if (!doubleQuotes && !RemoveLineBreaks) {
        Line += text;
    } else {
        Line.reserve(Line.size() + text.size() + 2);
        for (QChar ch : text) {
            if (doubleQuotes && ch == u'"') {
                Line += QStringLiteral("\"\"");
            } else if (RemoveLineBreaks && ch == u'\r') {
                Line += u' ';
            } else if (RemoveLineBreaks && ch == u'\n') {
                // dropped: a CR LF pair becomes one space
            } else {
                Line += ch;
            }
        }
    }
    Line += Quote;
}

void TTxtWriter::BeforeWork() {
    OpenFile();
    if (!WriteHeader) return;
    // Names are escaped like values, so that a name holding the quote keeps the line readable.
    Line.truncate(0);
    for (int i = 0; i < FieldNames.size(); ++i) {
        AppendQuoted(FieldNames[i]);
        if (i < FieldNames.size() - 1 || TrailingDelimiter) Line += Delimiter;
    }
    WriteText(Line + CRLF);
    Line.truncate(0);
}

void TTxtWriter::SetValue(int index, const QString& value) {
    const bool numeric = !QuoteAll && index < SourceFieldNames.size() &&
                         IsNumericFieldType(FieldTypes.value(SourceFieldNames[index], ftUnknown));
    if (numeric)
        Line += value;
    else
        AppendQuoted(value);
    if (index < FieldNames.size() - 1 || TrailingDelimiter) Line += Delimiter;
}

void TTxtWriter::Write() {
    WriteText(Line + CRLF);
}
