#pragma once

#include "UDateFormatParser.h"

// The date format parser of DB2 destinations: catalogue names are DB2 format strings
// ("YYYY-MM-DD HH24:MI:SS.FF6"), and values are rewritten so that TIMESTAMP_FORMAT reads
// them: English month names and designators, no time-zone offset, no ISO "T" and "Z".
class TDB2DateFormatParser : public TDateFormatParser {
public:
    TDB2DateFormatParser() = default;
    explicit TDB2DateFormatParser(const QLocale& locale) : TDateFormatParser(locale) {}

    void NormalizeValue() override;
    QString ToCatalogueFormat(const QString& formatName) const override;
    QString ToSqlFormat(const QString& formatSetting,
                        TFieldType fieldType = ftDateTime) const override;

protected:
    // Values of formats without designators, month names, wrappers or offsets go as they
    // stand unless they hold a "T" or end with "Z".
    bool PrepareDirect(const TFormatInfo& info, QStringView value, QString& holder,
                       QStringView& out) override;

private:
    void RemoveZoneOffset();
};
