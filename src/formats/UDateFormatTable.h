#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

#include "formats/UFormatRegex.h"

// The kinds of the capture groups of the date format patterns; every group of the table
// is one of the group texts below or has no kind.
enum class TDateGroupKind {
    None,
    Year4,    // "(\d{4})"                       YEAR_4_REG
    Year2,    // "(\d{2})"                       YEAR_2_REG
    MonthD,   // "(1[0-2]|0?[0-9])"              MONTH_D_REG
    MonthD2,  // "(1[0-2]|0[0-9])"               MONTH_D_2_REG
    MonthW,   // "([^\d\s\-\\]*)"                MONTH_W_REG
    Day,      // "([1|2][0-9]|3[0-1]|0?[0-9])"   DAY_REG
    Day2,     // "([1|2][0-9]|3[0-1]|0[0-9])"    DAY_2_REG
    Hour,     // "(2[0-4]|1[0-9]|0?[0-9])"       HOUR_REG
    Minute,   // "([0-5]?[0-9])"                 MINUTE_REG
    Second,   // "(0?[0-9]|[1-5][0-9])"          SECOND_REG
    F3,       // "(\d{3})"                       F3_REG
    F6,       // "(\d{6})"                       F6_REG
    F7,       // "(\d{7})"                       F7_REG
    F9        // "(\d{9})"                       F9_REG
};

// What a capture group means when a value is read into a date-time.
enum class TDateGroupRole {
    None,
    Year,           // four digits
    Year2,          // two digits of this century
    Century,        // "(19|20)" before two year digits
    YearInCentury,  // two digits after the century group
    Month,
    MonthName,
    Day,
    Hour,
    Minute,
    Second,
    Fraction,     // digits of a fraction of a second
    OffsetHour,   // hour of a time-zone offset
    OffsetMinute  // minute of a time-zone offset
};

// One row of the date format table, with its pattern compiled once.
struct TDateFormatRow {
    QString Name;
    QString Pattern;
    std::unique_ptr<TFormatRegex> Regex;
    QStringList GroupTexts;             // every "(...)" of the pattern, in order
    std::vector<TDateGroupKind> Kinds;  // per group, index 0 = group 1
    std::vector<TDateGroupRole> Roles;  // per group, index 0 = group 1
    int OffsetHourGroup = 0;            // group number of the offset hour, 0 when none
    int OffsetMinuteGroup = 0;
    int AmPmGroup = 0;  // group number of the a.m./p.m. designator, 0 when none
    // What every match needs, to turn most rows away before their pattern runs: the
    // shortest matching length, and the ASCII characters that every match contains (a
    // blank stands for any white space).
    int MinLength = 0;
    quint64 Required[2] = {0, 0};
};

// The ASCII characters of a text as a 128-bit set; white space counts as a blank.
struct TCharSet {
    quint64 Bits[2] = {0, 0};
    void Add(char16_t c) {
        if (c < 128) Bits[c >> 6] |= quint64(1) << (c & 63);
    }
    bool Covers(const quint64 required[2]) const {
        return (required[0] & ~Bits[0]) == 0 && (required[1] & ~Bits[1]) == 0;
    }
};

// The ordered table of the 88 named date formats and their patterns: detection tries the
// rows in order, and the same rows are the catalogue the user chooses from and the
// patterns that read values into date-times. Built and compiled once per process;
// read-only afterwards, so detectors and parsers share it.
class TDateFormatTable {
public:
    static const TDateFormatTable& Instance();

    int Count() const { return int(FRows.size()); }
    const TDateFormatRow& Row(int index) const { return FRows[size_t(index)]; }
    // The row of a format name, compared without regard to letter case; -1 when none.
    int IndexOfName(QStringView name) const;

    // The group texts and the names of their kinds ("YEAR_4_REG", ...), in fixed order.
    static const QList<QPair<QString, QString>>& GroupKindTexts();
    static TDateGroupKind KindOfGroup(const QString& groupText);
    // Every "(" with the text up to the next ")" that holds no further "(".
    static QStringList GroupTextsOf(const QString& pattern);
    // The literal characters outside groups and classes that no quantifier makes
    // optional: every match holds them. Empty for a pattern with a top-level alternative.
    static TCharSet RequiredCharsOf(const QString& pattern);

private:
    TDateFormatTable();
    std::vector<TDateFormatRow> FRows;
    QHash<QString, int> FIndex;  // lower-case name -> row
};

// Value text helpers shared by detection and conversion.
namespace DateText {
// Characters at or below the blank removed at both ends.
QStringView Trimmed(QStringView value);
// A text enclosed in the quote character gives the quoted text, a doubled quote inside
// standing for one; any other text is given back unchanged. The buffer is used only when
// a doubled quote has to be collapsed.
QStringView Dequoted(QStringView value, char16_t quote, QString& buffer);
}  // namespace DateText
