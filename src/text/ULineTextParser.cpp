/*
 * Builds a record's field list by running LineSplit::SplitFields and copying each field, turning
 * doubled quotes into one only for the fields that SplitFields reports as escaped.
 */
#include "text/ULineTextParser.h"

QStringList TLineTextParser::Split(QStringView text, char16_t delimiter, char16_t quote) {
    QStringList fields;
    LineSplit::SplitFields(text, delimiter, quote, [&](QStringView raw, bool escaped) {
        if (!escaped) {
            fields << raw.toString();
        } else {
            QString value;
            LineSplit::AppendUnescaped(value, raw, quote);
            fields << value;
        }
    });
    return fields;
}

void TLineTextParser::Parse() {
    Fields = Split(Text, Delimiter, QuoteChar);
}
