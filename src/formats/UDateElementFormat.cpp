/*
 * Splits a date format such as "DD-MON-YYYY HH24:MI:SS" into elements once, in the constructor,
 * and matches values against them in Read. Read walks the elements left to right with one cursor
 * and fills a TDateTimeParts. It then allows only trailing blanks and checks the hour, minute,
 * second and date. Month names are resolved through the translator. A format marked unreadable
 * makes every Read return false.
 */
#include "formats/UDateElementFormat.h"

#include <QDate>
#include <cstring>

#include "formats/UDateLocaleTranslator.h"

namespace {
bool StartsWith(const QString& text, qsizetype at, const char* word) {
    return QStringView(text).mid(at).startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

bool IsBlank(QChar c) {
    // Any character up to the space counts, so control characters are blanks too.
    return c.unicode() <= u' ';
}

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
}  // namespace

TDateElementFormat::TDateElementFormat(const QString& format) : FFormat(format) {
    FReadable = true;
    bool hasAmPm = false;
    std::vector<size_t> plainHours;
    // Trimmed so that blanks at the ends of the format add no element. Names are matched without
    // regard to case.
    const QString f = format.trimmed();
    auto add = [this](TElement::TKind kind, int digits = 0, QChar c = QChar()) {
        TElement e;
        e.Kind = kind;
        e.Digits = digits;
        e.Char = c;
        FElements.push_back(e);
    };
    // Elements this reading does not know (time zones, weeks, day of year, seconds of the
    // day...): a value is not read by a format that has one.
    static const char* const unknown[] = {"TZ", "RRRR",  "RR",  "SYYYY",  "IYYY", "IY", "WW",
                                          "IW", "SSSSS", "DDD", "NNNNNN", "CC",   "MS", "US"};
    // 1. The elements, longest names first.
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f.at(i);
        const auto isUnknown = [&]() {
            // Tried first at each position. On a hit the format is unreadable and only one
            // character is skipped, so "DDD" never reaches the "DD" test below.
            for (const char* word : unknown)
                if (StartsWith(f, i, word)) return true;
            return false;
        };
        if (isUnknown()) {
            FReadable = false;
            ++i;
        } else if (IsBlank(c)) {
            while (i < f.size() && IsBlank(f.at(i))) ++i;
            add(TElement::ekBlanks);
        } else if (StartsWith(f, i, "YYYY")) {
            // The order of the tests matters: YYYY before YY, MONTH before MON before MM, and HH24
            // and HH12 before HH.
            add(TElement::ekYear4, 4), i += 4, FHasDate = true;
        } else if (StartsWith(f, i, "YY")) {
            add(TElement::ekYear2, 2), i += 2, FHasDate = true;
        } else if (StartsWith(f, i, "MONTH")) {
            add(TElement::ekMonthName), i += 5, FHasDate = true;
        } else if (StartsWith(f, i, "MON")) {
            add(TElement::ekMonthName), i += 3, FHasDate = true;
        } else if (StartsWith(f, i, "MM")) {
            add(TElement::ekMonth, 2), i += 2, FHasDate = true;
        } else if (StartsWith(f, i, "MI")) {
            add(TElement::ekMinute, 2), i += 2, FHasTime = true;
        } else if (StartsWith(f, i, "DD")) {
            add(TElement::ekDay, 2), i += 2, FHasDate = true;
        } else if (StartsWith(f, i, "DY") || StartsWith(f, i, "DAY")) {
            // A day name gives no part and does not set FHasDate.
            i += StartsWith(f, i, "DAY") ? 3 : 2;
            add(TElement::ekDayName);
        } else if (StartsWith(f, i, "HH24")) {
            add(TElement::ekHour24, 2), i += 4, FHasTime = true;
        } else if (StartsWith(f, i, "HH12")) {
            add(TElement::ekHour12, 2), i += 4, FHasTime = true;
        } else if (StartsWith(f, i, "HH")) {
            // The index is taken before add, which pushes the element at that index.
            plainHours.push_back(FElements.size());
            add(TElement::ekHour24, 2), i += 2, FHasTime = true;
        } else if (StartsWith(f, i, "SS")) {
            add(TElement::ekSecond, 2), i += 2, FHasTime = true;
        } else if (StartsWith(f, i, "FF")) {
            // FF1 to FF12 (FF alone: up to nine digits); any other count is no format. The
            // count is read digit by digit without being computed, so that no number of
            // digits can overflow it.
            i += 2;
            const qsizetype first = i;
            while (i < f.size() && IsAsciiDigit(f.at(i))) ++i;
            const qsizetype count = i - first;
            int digits = 9;
            if (count > 0) {
                // One or two digits are parsed; three or more give 0. Examples: "FF3" gives 3;
                // "FF0", "FF13" and "FF123" make the format unreadable; "FF" alone gives 9.
                digits = count <= 2 ? QStringView(f).mid(first, count).toInt() : 0;
                if (digits < 1 || digits > 12) FReadable = false;
            }
            add(TElement::ekFraction, digits);
            FHasFraction = true;
            FHasTime = true;
        } else if (StartsWith(f, i, "A.M.") || StartsWith(f, i, "P.M.")) {
            // The dotted forms are tested first so their dots are consumed.
            add(TElement::ekAmPm), i += 4, hasAmPm = true;
        } else if (StartsWith(f, i, "AM") || StartsWith(f, i, "PM")) {
            add(TElement::ekAmPm), i += 2, hasAmPm = true;
        } else {
            // Any other character, a letter included, is a literal matched without regard to case.
            add(TElement::ekLiteral, 0, c), ++i;
        }
    }
    // 2. A bare HH counts the hours of a 12-hour clock where the format has AM or PM.
    if (hasAmPm)
        for (size_t at : plainHours) FElements[at].Kind = TElement::ekHour12;
    // A format with only day names, blanks and literals is unreadable.
    if (!FHasDate && !FHasTime) FReadable = false;
}

bool TDateElementFormat::Read(QStringView value, const TDateLocaleTranslator& translator,
                              TDateTimeParts& parts) const {
    if (!FReadable) return false;
    parts = TDateTimeParts();
    // -1 means no hour element was read; pm -1 means no designator matched.
    int hour = -1;
    bool twelve = false;
    int pm = -1;
    qsizetype at = 0;
    const qsizetype n = value.size();
    // Up to `digits` digits (at most twelve, of a fraction; the value of at most four).
    auto number = [&](int digits, int& out) {
        const qsizetype start = at;
        int v = 0;
        while (at < n && at - start < digits && IsAsciiDigit(value[at])) {
            if (at - start < 4) v = v * 10 + value[at].digitValue();
            ++at;
        }
        out = v;
        return at > start;
    };
    auto letters = [&]() {
        const qsizetype start = at;
        while (at < n && value[at].isLetter()) ++at;
        return value.mid(start, at - start);
    };
    // 1. Each element in turn, from the start of the value.
    for (const TElement& e : FElements) {
        int v = 0;
        switch (e.Kind) {
            case TElement::ekBlanks:
                while (at < n && IsBlank(value[at])) ++at;
                break;
            case TElement::ekLiteral:
                if (at >= n || value[at].toCaseFolded() != e.Char.toCaseFolded()) return false;
                ++at;
                break;
            case TElement::ekYear4:
                if (!number(e.Digits, v)) return false;
                parts.Year = v;
                break;
            case TElement::ekYear2:
                if (!number(e.Digits, v)) return false;
                // Every two-digit year falls in 2000 to 2099; a single digit "5" gives 2005.
                parts.Year = 2000 + v;
                break;
            case TElement::ekMonth:
                if (!number(e.Digits, v)) return false;
                parts.Month = v;
                break;
            case TElement::ekMonthName: {
                const QStringView name = letters();
                // Names shorter than three letters fail without being translated, and so does a
                // result of zero or less.
                const int m = name.size() >= 3 ? translator.MonthOf(name) : 0;
                if (m <= 0) return false;
                parts.Month = m;
                break;
            }
            case TElement::ekDay:
                if (!number(e.Digits, v)) return false;
                parts.Day = v;
                break;
            case TElement::ekDayName:
                // Any run of letters is taken as the day name; it is not checked.
                if (letters().isEmpty()) return false;
                break;
            case TElement::ekHour24:
            case TElement::ekHour12:
                if (!number(e.Digits, v)) return false;
                hour = v;
                // Where the format has more than one hour element, the last one wins.
                twelve = e.Kind == TElement::ekHour12;
                break;
            case TElement::ekMinute:
                if (!number(e.Digits, v)) return false;
                parts.Minute = v;
                break;
            case TElement::ekSecond:
                if (!number(e.Digits, v)) return false;
                parts.Second = v;
                break;
            case TElement::ekFraction: {
                const qsizetype start = at;
                if (!number(e.Digits, v)) return false;
                // Milliseconds: the first three digits, fewer digits scaled up.
                int ms = 0, used = 0;
                // Worked examples: "5" gives 500, "12" gives 120, "123456" gives 123.
                for (qsizetype k = start; k < at && used < 3; ++k, ++used)
                    ms = ms * 10 + value[k].digitValue();
                for (; used < 3; ++used) ms *= 10;
                parts.MSec = ms;
                break;
            }
            case TElement::ekAmPm: {
                QStringView rest = value.mid(at);
                for (const char* word : {"A.M.", "P.M.", "AM", "PM"}) {
                    // The dotted forms are tried before "AM" and "PM" so their dots are consumed.
                    if (rest.startsWith(QLatin1String(word), Qt::CaseInsensitive)) {
                        pm = (word[0] == 'P') ? 1 : 0;
                        at += qsizetype(std::strlen(word));
                        break;
                    }
                }
                if (pm < 0) return false;
                break;
            }
        }
    }
    // 2. Nothing but blanks after the last element.
    while (at < n && IsBlank(value[at])) ++at;
    if (at != n) return false;
    // 3. A real date and time of day.
    if (hour >= 0) {
        if (twelve) {
            // Examples: 12 AM gives 0, 12 PM gives 12, 3 PM gives 15. Without a matched designator
            // the hour counts as a morning hour.
            if (hour < 1 || hour > 12) return false;
            hour %= 12;
            if (pm == 1) hour += 12;
        } else if (hour > 23) {
            return false;
        }
        parts.Hour = hour;
    }
    // Month and day range are left to QDate; milliseconds never exceed 999 by construction.
    if (parts.Minute > 59 || parts.Second > 59) return false;
    return QDate(parts.Year, parts.Month, parts.Day).isValid();
}
