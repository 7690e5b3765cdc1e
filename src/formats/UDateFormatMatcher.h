#pragma once

#include <QString>
#include <QStringList>

#include "base/UDataWriter.h"
#include "base/UObject.h"

class TDateFormatParser;

// Suggests a date format for a destination column from the source's sample rows. The
// plain matcher is switched off (it suggests nothing); destinations that know their
// columns' types subclass it. A matcher holds references only and owns nothing.
class TDateFormatMatcher : public TObject {
public:
    explicit TDateFormatMatcher(TDateFormatParser* parser = nullptr) : FParser(parser) {}

    virtual TDateFormatParser* Parser() { return FParser; }
    // The parser's suggestion for the column of the rows.
    virtual QString SuggestFormat(int column, const TSampleRows& rows);
    virtual bool Enabled() { return false; }
    virtual bool IsDateField(const QString& fieldName) { return false; }

    // The suggested format of a destination field fed by the source column, or empty when
    // nothing can be suggested (switched off, not a date field, no parser, no column).
    QString MatchFormat(const QString& fieldName, int column, const TSampleRows& rows);
    // The formats a date column may be given: the parser's catalogue.
    QStringList Formats();

private:
    TDateFormatParser* FParser;
};
