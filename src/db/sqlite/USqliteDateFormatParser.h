#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "formats/UDateDigitReader.h"
#include "formats/UFormatStringDateParser.h"

// The date format parser of SQLite destinations. SQLite has no conversion function that
// reads a format, so each value is read here, in the format the column names, and sent as
// the ISO text that SQLite's date functions understand: "yyyy-mm-dd", "hh:mm:ss" or
// "yyyy-mm-dd hh:mm:ss", with ".fff" where the format has fractions of a second. Format
// names are those of the format-string catalogue, so one session file serves every kind.
class TSqliteDateFormatParser : public TFormatStringDateParser {
public:
    TSqliteDateFormatParser() = default;
    explicit TSqliteDateFormatParser(const QLocale& locale) : TFormatStringDateParser(locale) {}

    // The value is read as a whole in its format (MatchWhole): one that is not a date or
    // time of it raises "'<value>' does not match the date format <format>" (the row is
    // rejected, as every kind rejects it). A format outside the table is read by its
    // elements (TDateElementFormat); a format with an element that cannot be read that way
    // rejects every value, so no text ever goes into a date column unconverted.
    void NormalizeValue() override;

    // The ISO text of a date-time in the shape of a format of the table.
    static QString IsoText(const QDateTime& value, const QString& formatName);

protected:
    // NormalizeValue reads the whole value (nothing to check before).
    void CheckValue() override {}
    // Values of the formats whose digits are read directly (TDateDigitReader) are written
    // as ISO texts into holder; the rest go through NormalizeValue.
    bool PrepareDirect(const TFormatInfo& info, QStringView value, QString& holder,
                       QStringView& out) override;

private:
    // What a format writes: a date, a time, fractions of a second.
    struct TShape {
        bool Date = true;
        bool Time = true;
        bool Fraction = false;
    };
    static TShape ShapeOf(const QString& formatName);
    static QString IsoText(const QDateTime& value, const TShape& shape);
    // The ISO text of the parts, written into out (its buffer reused when it is out's own).
    static void WriteIsoText(const TDateTimeParts& parts, const TShape& shape, QString& out);

    // The shape of each format written so far, worked out once per format, not per value
    // (a table's date columns take turns, so one remembered format would not do).
    std::vector<std::pair<QString, TShape>> FShapes;
    const TShape& ShapeFor(const QString& formatName);

    // The direct reader of each table row used so far, made at its first value.
    struct TDirectRow {
        bool Made = false;
        std::unique_ptr<TDateDigitReader> Reader;  // null when the row is not read directly
        TShape Shape;
    };
    std::vector<TDirectRow> FDirectRows;
};
