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

protected:
    // Values of formats without designators, month names, wrappers or offsets go as they
    // stand unless they hold a "T" or end with "Z".
    bool PrepareDirect(const TFormatInfo& info, QStringView value, QString& holder,
                       QStringView& out) override;

private:
    void RemoveZoneOffset();
};
