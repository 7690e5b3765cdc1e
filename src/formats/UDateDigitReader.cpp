#include "formats/UDateDigitReader.h"

#include <QDate>
#include <QTime>

#include "formats/UDateFormatTable.h"

namespace {
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// What "\s" matches in the patterns (ASCII white space).
bool IsPatternSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsQuantifier(QChar c) {
    return c == u'?' || c == u'*' || c == u'+' || c == u'{';
}
}  // namespace

TDateDigitReader::TDateDigitReader(const TDateFormatRow& row) {
    FUsable = Compile(row);
    if (!FUsable) {
        FElements.clear();
        return;
    }
    // The widest shape: each field at its most digits, one blank for blanks.
    for (const TElement& e : FElements) {
        if (e.Kind == TKind::Field) {
            FShapeFields.push_back({FShapeLength, e.MaxWidth, e.MaxValue, e.Role});
            FShapeLength += e.MaxWidth;
        } else {
            FSeparators.emplace_back(FShapeLength, e.Kind == TKind::Blanks ? u' ' : e.Char);
            ++FShapeLength;
        }
    }
}

int TDateDigitReader::ReadShape(const char16_t* s, TDateTimeParts& parts) const {
    for (const auto& [at, c] : FSeparators)
        if (s[at] != c) return -1;
    // Each field's digits checked and counted in one pass; what each is by its role.
    int century = -1, yearInCentury = -1;
    for (const TShapeField& f : FShapeFields) {
        const char16_t* d = s + f.Start;
        int number = 0;
        for (int k = 0; k < f.Width; ++k) {
            const unsigned digit = unsigned(d[k]) - u'0';
            if (digit > 9) return -1;
            number = number * 10 + int(digit);
        }
        if (f.Role != TRole::Fraction && number > f.MaxValue) return 0;
        switch (f.Role) {
            case TRole::Year:
                parts.Year = number;
                break;
            case TRole::Year2:
                parts.Year = 2000 + number;
                break;
            case TRole::Century:
                if (number != 19 && number != 20) return 0;
                century = number;
                break;
            case TRole::YearInCentury:
                yearInCentury = number;
                break;
            case TRole::Month:
                parts.Month = number;
                break;
            case TRole::Day:
                parts.Day = number;
                break;
            case TRole::Hour:
                parts.Hour = number;
                break;
            case TRole::Minute:
                parts.Minute = number;
                break;
            case TRole::Second:
                parts.Second = number;
                break;
            case TRole::Fraction: {
                // Milliseconds: the first three digits, fewer digits scaled up.
                int ms = 0;
                for (int k = 0; k < 3; ++k) ms = ms * 10 + (k < f.Width ? d[k] - u'0' : 0);
                parts.MSec = ms;
                break;
            }
        }
    }
    if (yearInCentury >= 0) {
        if (century < 0) return 0;
        parts.Year = century * 100 + yearInCentury;
    }
    return 1;
}

bool TDateDigitReader::ReadField(const TElement& e, const char16_t* digits, int width,
                                 TDateTimeParts& parts, int& century) const {
    int number = 0;
    for (int k = 0; k < width; ++k) number = number * 10 + (digits[k] - u'0');
    if (e.Role == TRole::Fraction) {
        int ms = 0;
        for (int k = 0; k < 3; ++k) ms = ms * 10 + (k < width ? digits[k] - u'0' : 0);
        parts.MSec = ms;
        return true;
    }
    if (number > e.MaxValue) return false;
    switch (e.Role) {
        case TRole::Year:
            parts.Year = number;
            break;
        case TRole::Year2:
            parts.Year = 2000 + number;
            break;
        case TRole::Century:
            if (number != 19 && number != 20) return false;
            century = number;
            break;
        case TRole::YearInCentury:
            if (century < 0) return false;
            parts.Year = century * 100 + number;
            break;
        case TRole::Month:
            parts.Month = number;
            break;
        case TRole::Day:
            parts.Day = number;
            break;
        case TRole::Hour:
            parts.Hour = number;
            break;
        case TRole::Minute:
            parts.Minute = number;
            break;
        case TRole::Second:
            parts.Second = number;
            break;
        case TRole::Fraction:
            break;
    }
    return true;
}

// Compile:
// 1. Designator formats are left out: the general reading looks at the whole value for
//    "AM" and "PM".
// 2. The pattern, from "^" to "$", element by element: a group whose meaning and digits
//    are known; "\s+"; an escaped or plain separator character (never a digit). Anything
//    else (classes, alternatives, "." for any character, quantifiers after an element,
//    "\w", groups without a known meaning) leaves the format to the general reading.
// 3. A field of varying width must be followed by a separator, blanks or the end: then
//    the field is the whole run of digits there, as the only way the pattern can match.
bool TDateDigitReader::Compile(const TDateFormatRow& row) {
    // 1.
    if (row.Name.contains(QLatin1String("AM"))) return false;
    // 2.
    const QString& p = row.Pattern;
    const qsizetype n = p.size();
    if (n < 2 || p.at(0) != u'^' || p.at(n - 1) != u'$') return false;
    int group = 0;
    qsizetype i = 1;
    while (i < n - 1) {
        const QChar c = p.at(i);
        TElement e;
        if (c == u'(') {
            const qsizetype close = p.indexOf(u')', i);
            if (close < 0 || group >= row.GroupTexts.size() || group >= int(row.Roles.size()))
                return false;
            const QStringView text = QStringView(p).mid(i, close - i + 1);
            if (text != row.GroupTexts.at(group)) return false;
            const TDateGroupKind kind = row.Kinds[size_t(group)];
            e.Kind = TKind::Field;
            auto field = [&e](TRole role, int minWidth, int maxWidth, int maxValue) {
                e.Role = role;
                e.MinWidth = minWidth;
                e.MaxWidth = maxWidth;
                e.MaxValue = maxValue;
                return true;
            };
            bool known = false;
            switch (row.Roles[size_t(group)]) {
                case TDateGroupRole::Year:
                    known = kind == TDateGroupKind::Year4 && field(TRole::Year, 4, 4, 9999);
                    break;
                case TDateGroupRole::Year2:
                    known = kind == TDateGroupKind::Year2 && field(TRole::Year2, 2, 2, 99);
                    break;
                case TDateGroupRole::Century:
                    known = text == u"(19|20)" && field(TRole::Century, 2, 2, 20);
                    break;
                case TDateGroupRole::YearInCentury:
                    known = kind == TDateGroupKind::Year2 && field(TRole::YearInCentury, 2, 2, 99);
                    break;
                case TDateGroupRole::Month:
                    known = (kind == TDateGroupKind::MonthD && field(TRole::Month, 1, 2, 12)) ||
                            (kind == TDateGroupKind::MonthD2 && field(TRole::Month, 2, 2, 12));
                    break;
                case TDateGroupRole::Day:
                    known = (kind == TDateGroupKind::Day && field(TRole::Day, 1, 2, 31)) ||
                            (kind == TDateGroupKind::Day2 && field(TRole::Day, 2, 2, 31));
                    break;
                case TDateGroupRole::Hour:
                    known = kind == TDateGroupKind::Hour && field(TRole::Hour, 1, 2, 24);
                    break;
                case TDateGroupRole::Minute:
                    known = kind == TDateGroupKind::Minute && field(TRole::Minute, 1, 2, 59);
                    break;
                case TDateGroupRole::Second:
                    known = kind == TDateGroupKind::Second && field(TRole::Second, 1, 2, 59);
                    break;
                case TDateGroupRole::Fraction: {
                    int width = 0;
                    if (kind == TDateGroupKind::F3)
                        width = 3;
                    else if (kind == TDateGroupKind::F6)
                        width = 6;
                    else if (kind == TDateGroupKind::F7)
                        width = 7;
                    else if (kind == TDateGroupKind::F9)
                        width = 9;
                    else if (kind == TDateGroupKind::Year2)
                        width = 2;
                    else if (text == u"(\\d)")
                        width = 1;
                    known = width > 0 && field(TRole::Fraction, width, width, 999999999);
                    break;
                }
                default:
                    break;
            }
            if (!known) return false;
            ++group;
            i = close + 1;
        } else if (c == u'\\') {
            if (i + 1 >= n - 1) return false;
            const QChar escaped = p.at(i + 1);
            if (escaped == u's' && p.at(i + 2) == u'+') {
                e.Kind = TKind::Blanks;
                i += 3;
            } else if (!escaped.isLetterOrNumber() && escaped.unicode() < 128) {
                e.Char = escaped.unicode();
                i += 2;
            } else {
                return false;
            }
        } else if (QStringView(u".[]()|?*+{}^$").contains(c) || IsDigit(c.unicode()) ||
                   c.unicode() >= 128) {
            return false;
        } else {
            e.Char = c.unicode();
            ++i;
        }
        if (i < n - 1 && IsQuantifier(p.at(i))) return false;
        FElements.push_back(e);
    }
    if (group != row.GroupTexts.size() || group != int(row.Roles.size())) return false;
    // 3.
    for (size_t k = 0; k + 1 < FElements.size(); ++k) {
        const TElement& e = FElements[k];
        if (e.Kind == TKind::Field && e.MinWidth != e.MaxWidth &&
            FElements[k + 1].Kind == TKind::Field)
            return false;
    }
    return !FElements.empty();
}

// Read:
// 1. Blanks at both ends are skipped; a quoted value is left to the general reading.
// 2. Each element in turn: a separator is that character, blanks are at least one
//    white-space character, a field is its digits (a field of varying width the whole run
//    of digits) within the values its pattern takes.
// 3. Each field counts as the general reading counts it: two-digit years in this century,
//    a century and the year within it, fractions as milliseconds (their first three
//    digits).
// 4. Nothing may be left over, and the date and the time must be valid.
bool TDateDigitReader::Read(QStringView value, TDateTimeParts& parts) const {
    if (!FUsable) return false;
    // 1.
    const qsizetype size = value.size();
    const QStringView v = size > 0 && value[0].unicode() > u' ' && value[size - 1].unicode() > u' '
                              ? value
                              : DateText::Trimmed(value);
    const qsizetype n = v.size();
    const char16_t* s = v.utf16();
    parts = TDateTimeParts();
    int century = -1;
    // The widest shape, read by its places: each separator where the shape has it, digits
    // in each field's place.
    if (n == FShapeLength) {
        const int read = ReadShape(s, parts);
        if (read >= 0)
            return read > 0 && QDate::isValid(parts.Year, parts.Month, parts.Day) &&
                   QTime::isValid(parts.Hour, parts.Minute, parts.Second, parts.MSec);
        parts = TDateTimeParts();
    }
    qsizetype pos = 0;
    // 2.
    for (const TElement& e : FElements) {
        switch (e.Kind) {
            case TKind::Literal:
                if (pos >= n || s[pos] != e.Char) return false;
                ++pos;
                continue;
            case TKind::Blanks: {
                const qsizetype start = pos;
                while (pos < n && IsPatternSpace(s[pos])) ++pos;
                if (pos == start) return false;
                continue;
            }
            case TKind::Field:
                break;
        }
        const qsizetype start = pos;
        if (e.MinWidth == e.MaxWidth) {
            if (n - pos < e.MinWidth) return false;
            for (const qsizetype end = pos + e.MinWidth; pos < end; ++pos)
                if (!IsDigit(s[pos])) return false;
        } else {
            while (pos < n && pos - start <= e.MaxWidth && IsDigit(s[pos])) ++pos;
            const qsizetype run = pos - start;
            if (run < e.MinWidth || run > e.MaxWidth) return false;
        }
        // 3.
        if (!ReadField(e, s + start, int(pos - start), parts, century)) return false;
    }
    // 4.
    return pos == n && QDate::isValid(parts.Year, parts.Month, parts.Day) &&
           QTime::isValid(parts.Hour, parts.Minute, parts.Second, parts.MSec);
}
