/*
 * Builds each delimited line in Line and writes it with CR LF: BeforeWork opens the file and
 * writes the optional header, SetValue and AppendValue add fields, and Write emits the line.
 */
#include "text/UTxtWriter.h"

#include "base/UStrUtils.h"

void TTxtWriter::AppendQuoted(const QString& text) {
    AppendQuotedField(Line, text, Quote, RemoveLineBreaks);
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
    // Numeric columns go unquoted unless QuoteAll; an index past SourceFieldNames is always
    // quoted.
    const bool numeric = !QuoteAll && index < SourceFieldNames.size() &&
                         IsNumericFieldType(FieldTypes.value(SourceFieldNames[index], ftUnknown));
    if (numeric)
        Line += value;
    else
        AppendQuoted(value);
    if (index < FieldNames.size() - 1 || TrailingDelimiter) Line += Delimiter;
}

void TTxtWriter::AppendValue(const QString& value) {
    // The delimiter goes before the added value, or after it with TrailingDelimiter, matching how
    // SetValue ends lines.
    if (!TrailingDelimiter) Line += Delimiter;
    AppendQuoted(value);
    if (TrailingDelimiter) Line += Delimiter;
}

void TTxtWriter::Write() {
    WriteText(Line + CRLF);
}
