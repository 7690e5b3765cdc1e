#pragma once

#include "formats/UFormatStringDateParser.h"

// The date format parser of PostgreSQL destinations. Catalogue names and value rewriting
// are those of the format-string base (so one session file serves every kind); the format string
// goes to to_timestamp, which differs from TIMESTAMP_FORMAT in three places: HH is the 12-hour
// clock there (so HH becomes HH24, or HH12 beside AM), fractions have at most six digits
// (FF7 to FF12 become FF6, and longer fractions in values are cut to six digits), and the
// time-zone elements are gone already.
class TPostgresDateFormatParser : public TFormatStringDateParser {
public:
    TPostgresDateFormatParser() = default;
    explicit TPostgresDateFormatParser(const QLocale& locale) : TFormatStringDateParser(locale) {}

    void NormalizeValue() override;
    QString ToSqlFormat(const QString& formatSetting,
                        TFieldType fieldType = ftDateTime) const override;

protected:
    // The base's direct path, for values without a fraction of more than six digits.
    bool PrepareDirect(const TFormatInfo& info, QStringView value, QString& holder,
                       QStringView& out) override;
};
