#pragma once

#include <QString>
#include <QStringView>
#include <vector>

#include "formats/UDateDigitReader.h"

class TDateLocaleTranslator;

// A date format written by the user outside the catalogue, read by its elements as the
// databases' conversion functions read a format string: YYYY, YY, MM, MON, MONTH, DD, DY,
// DAY, HH24, HH12, HH, MI, SS, FF and FF1 to FF12, AM/PM (also A.M./P.M.), any run of blanks
// for blanks, every other character as it stands. A format with an element this reading does
// not know (time zones, weeks, days of the year, ...) or without any date or time part is
// not readable: no value can be checked against it here.
class TDateElementFormat {
public:
    explicit TDateElementFormat(const QString& format);

    const QString& Format() const { return FFormat; }
    bool Readable() const { return FReadable; }
    // What the format writes.
    bool HasDate() const { return FHasDate; }
    bool HasTime() const { return FHasTime; }
    bool HasFraction() const { return FHasFraction; }

    // The parts of a value (its blanks at both ends and quotes already left out): true only
    // when every element reads its part, nothing but blanks is left over and the date and
    // the time exist.
    bool Read(QStringView value, const TDateLocaleTranslator& translator,
              TDateTimeParts& parts) const;

private:
    struct TElement {
        enum TKind {
            ekLiteral,
            ekBlanks,
            ekYear4,
            ekYear2,
            ekMonth,
            ekMonthName,
            ekDay,
            ekDayName,
            ekHour24,
            ekHour12,
            ekMinute,
            ekSecond,
            ekFraction,
            ekAmPm
        } Kind;
        int Digits = 0;  // the most digits a number element takes
        QChar Char;      // a literal
    };
    QString FFormat;
    bool FReadable = false;
    bool FHasDate = false;
    bool FHasTime = false;
    bool FHasFraction = false;
    std::vector<TElement> FElements;
};
