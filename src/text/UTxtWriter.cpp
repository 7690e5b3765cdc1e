#include "UTxtWriter.h"

#include "UStrUtils.h"

void AppendQuotedField(QString& line, QStringView text, const QString& quote, bool removeLineBreaks) {
    const bool doubleQuotes = quote == QLatin1String("\"");
    line += quote;
    if (!doubleQuotes && !removeLineBreaks) {
        line += text;
    } else {
        line.reserve(line.size() + text.size() + 2);
        for (QChar ch : text) {
            if (doubleQuotes && ch == u'"') {
                line += QStringLiteral("\"\"");
            } else if (removeLineBreaks && ch == u'\r') {
                line += u' ';
            } else if (removeLineBreaks && ch == u'\n') {
                // dropped: a CR LF pair becomes one space
            } else {
                line += ch;
            }
        }
    }
    line += quote;
}

void TTxtWriter::AppendQuoted(const QString& text) { AppendQuotedField(Line, text, Quote, RemoveLineBreaks); }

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
