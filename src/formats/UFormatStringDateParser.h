#pragma once

#include "formats/UDateFormatParser.h"

// The date format parser of destinations whose conversion function reads a format string:
// catalogue names are format strings ("YYYY-MM-DD HH24:MI:SS.FF6"), and values are
// rewritten so that a TIMESTAMP_FORMAT-like function reads them: English month names and
// designators, no time-zone offset, no ISO "T" and "Z". Each kind's parser derives from it.
class TFormatStringDateParser : public TDateFormatParser {
public:
    TFormatStringDateParser() = default;
    explicit TFormatStringDateParser(const QLocale& locale) : TDateFormatParser(locale) {}

    void NormalizeValue() override;
    QString ToCatalogueFormat(const QString& formatName) const override;
    QString ToSqlFormat(const QString& formatSetting,
                        TFieldType fieldType = ftDateTime) const override;
    // A fraction of a second is FF or FF1 to FF12: any other count after FF is refused.
    QString FormatFault(const QString& formatSetting) const override;

protected:
    // The value must be a date or time of its format as a whole (MatchWhole): the database's
    // conversion function would read the part it knows and drop the rest. A value that is
    // not raises "'<value>' does not match the date format <setting>"; one that is goes on
    // without the blanks and quotes around it.
    void CheckValue() override;
    // Values of formats without designators, month names, wrappers or offsets go as they
    // stand (checked as CheckValue checks them, without blanks and quotes around) unless
    // they hold a "T" or end with "Z".
    bool PrepareDirect(const TFormatInfo& info, QStringView value, QString& holder,
                       QStringView& out) override;

private:
    void RemoveZoneOffset();
    QString FCheckBuffer;
};
