/*
 * Passes the matcher's requests to its parser: a column's suggested format from sample rows, and
 * the catalogue of formats. When Parser() gives no parser, each request returns an empty answer.
 */
#include "formats/UDateFormatMatcher.h"

#include "formats/UDateFormatParser.h"

QString TDateFormatMatcher::SuggestFormat(int column, const TSampleRows& rows) {
    TDateFormatParser* parser = Parser();
    return parser ? parser->DetectColumnFormat(rows, column) : QString();
}

QString TDateFormatMatcher::MatchFormat(const QString& fieldName, int column,
                                        const TSampleRows& rows) {
    // Enabled and IsDateField are virtual, and the plain matcher's Enabled returns false, so a
    // plain matcher always returns empty here.
    if (!Enabled() || !IsDateField(fieldName) || !Parser() || column < 0) return QString();
    return SuggestFormat(column, rows);
}

QStringList TDateFormatMatcher::Formats() {
    TDateFormatParser* parser = Parser();
    return parser ? parser->Catalogue() : QStringList();
}
