#include "db/sqlite/USqliteDateFormatParser.h"

#include "base/UException.h"
#include "formats/UDateFormatDetector.h"
#include "formats/UDateFormatTable.h"
#include "formats/UDateLocaleTranslator.h"

namespace {
bool IsDefault(const QDateTime& value) {
    return value.date() == QDate(1900, 1, 1) && value.time() == QTime(0, 0);
}
}  // namespace

TSqliteDateFormatParser::TShape TSqliteDateFormatParser::ShapeOf(const QString& formatName) {
    const QString name = formatName.toLower();
    const bool excel = name.startsWith(QLatin1String("excel"));
    const bool iso = name.contains(QLatin1String("isodate"));
    TShape shape;
    shape.Date = name.contains(QLatin1String("yy")) || name.contains(QLatin1String("dd")) ||
                 name.contains(QLatin1String("mon")) || iso ||
                 (excel && !name.endsWith(QLatin1String("time")));
    shape.Time = name.contains(QLatin1String("hh")) || name.contains(QLatin1String("mi")) ||
                 name.contains(QLatin1String("ss")) || iso ||
                 (excel && name.endsWith(QLatin1String("time")));
    shape.Fraction = name.contains(u'f');
    if (!shape.Time) shape.Date = true;
    return shape;
}

QString TSqliteDateFormatParser::IsoText(const QDateTime& value, const QString& formatName) {
    return IsoText(value, ShapeOf(formatName));
}

QString TSqliteDateFormatParser::IsoText(const QDateTime& value, const TShape& shape) {
    const QDate d = value.date();
    const QTime t = value.time();
    TDateTimeParts parts;
    parts.Year = d.year();
    parts.Month = d.month();
    parts.Day = d.day();
    parts.Hour = t.hour();
    parts.Minute = t.minute();
    parts.Second = t.second();
    parts.MSec = t.msec();
    QString out;
    WriteIsoText(parts, shape, out);
    return out;
}

void TSqliteDateFormatParser::WriteIsoText(const TDateTimeParts& parts, const TShape& shape,
                                           QString& out) {
    // Written straight into the text's own buffer, which keeps its room for the next value.
    constexpr qsizetype room = 24;
    if (!out.isDetached() || out.capacity() < room) {
        out = QString();
        out.reserve(room);
    }
    out.resize(room);
    char16_t* const text = reinterpret_cast<char16_t*>(out.data());
    char16_t* at = text;
    auto put = [&at](int value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            at[i] = char16_t(u'0' + value % 10);
            value /= 10;
        }
        at += width;
    };
    if (shape.Date) {
        put(parts.Year, 4);
        *at++ = u'-';
        put(parts.Month, 2);
        *at++ = u'-';
        put(parts.Day, 2);
    }
    if (shape.Time) {
        if (at != text) *at++ = u' ';
        put(parts.Hour, 2);
        *at++ = u':';
        put(parts.Minute, 2);
        *at++ = u':';
        put(parts.Second, 2);
        if (shape.Fraction || parts.MSec != 0) {
            *at++ = u'.';
            put(parts.MSec, 3);
        }
    }
    out.resize(at - text);
}

bool TSqliteDateFormatParser::PrepareDirect(const TFormatInfo& info, QStringView value,
                                            QString& holder, QStringView& out) {
    // A format outside the table, or "Auto Detect": NormalizeValue.
    const int row = info.Row;
    if (row < 0) return false;
    if (FDirectRows.size() <= size_t(row)) FDirectRows.resize(size_t(FTable.Count()));
    TDirectRow& direct = FDirectRows[size_t(row)];
    if (!direct.Made) {
        direct.Made = true;
        auto reader = std::make_unique<TDateDigitReader>(FTable.Row(row));
        if (reader->IsUsable()) direct.Reader = std::move(reader);
        direct.Shape = ShapeOf(FTable.Row(row).Name);
    }
    TDateTimeParts parts;
    if (!direct.Reader || !direct.Reader->Read(value, parts)) return false;
    WriteIsoText(parts, direct.Shape, holder);
    out = holder;
    return true;
}

void TSqliteDateFormatParser::NormalizeValue() {
    // Spreadsheet serial numbers were written as ISO texts already.
    if (Info().ExcelKind) return;
    // The table row of the value's format: the resolved one, or for "Auto Detect" the one
    // the value itself matches. A format text outside the table goes on as it stands.
    int row = Info().Row;
    const QString original = FValue;
    const QStringView trimmed = DateText::Trimmed(original);
    if (row < 0) {
        if (Info().Name.compare(QLatin1String("auto detect"), Qt::CaseInsensitive) != 0) {
            // A format of the user's own, read by its elements.
            const TElementFormat& format = ElementFormatFor(Info().Name);
            if (!format.Readable)
                throw Exception(
                    u'\'' + original + QStringLiteral("' cannot be converted: the date format ") +
                    FFormatSetting + QStringLiteral(" has parts that no date can be read by"));
            QString buffer1, buffer2;
            QStringView v = DateText::Dequoted(trimmed, u'"', buffer1);
            v = DateText::Dequoted(v, u'\'', buffer2);
            TDateTimeParts parts;
            if (!ReadElements(format, v, parts))
                throw Exception(u'\'' + original +
                                QStringLiteral("' does not match the date format ") +
                                FFormatSetting);
            WriteIsoText(parts, format.Shape, FValue);
            return;
        }
        row = FDetector->DetectRow(trimmed);
        if (row < 0)
            throw Exception(u'\'' + original +
                            QStringLiteral("' is not a date or time of any known format"));
    }
    const QString name = FTable.Row(row).Name;
    const bool isoDate = Info().IsIsoDate;
    const QDateTime value = ParseDateTime(original, name);
    // 1900-01-01 00:00:00 is also the answer for a value that does not match: tell them
    // apart by matching once more (rare: only for that date).
    if (IsDefault(value)) {
        QString buffer1, buffer2;
        QStringView v = DateText::Dequoted(trimmed, u'"', buffer1);
        v = DateText::Dequoted(v, u'\'', buffer2);
        const bool matched =
            isoDate ? v.contains(u"1900-01-01") : FMatch.Match(*FTable.Row(row).Regex, v);
        if (!matched)
            throw Exception(u'\'' + original + QStringLiteral("' does not match the date format ") +
                            FFormatSetting);
    }
    FValue = IsoText(value, ShapeFor(name));
}

const TSqliteDateFormatParser::TShape& TSqliteDateFormatParser::ShapeFor(
    const QString& formatName) {
    for (const auto& entry : FShapes)
        if (entry.first == formatName) return entry.second;
    FShapes.emplace_back(formatName, ShapeOf(formatName));
    return FShapes.back().second;
}

// ---------------------------------------------------------------------------------------
// Formats outside the table

namespace {
bool StartsWith(const QString& text, qsizetype at, const char* word) {
    return QStringView(text).mid(at).startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

bool IsBlank(QChar c) {
    return c.unicode() <= u' ';
}

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
}  // namespace

TSqliteDateFormatParser::TElementFormat TSqliteDateFormatParser::CompileElements(
    const QString& format) {
    TElementFormat result;
    result.Name = format;
    result.Readable = true;
    result.Shape.Date = false;
    result.Shape.Time = false;
    bool hasAmPm = false;
    std::vector<size_t> plainHours;
    const QString f = format.trimmed();
    auto add = [&result](TElement::TKind kind, int digits = 0, QChar c = QChar()) {
        TElement e{kind};
        e.Digits = digits;
        e.Char = c;
        result.Elements.push_back(e);
    };
    // Elements this reading does not know (time zones, weeks, day of year, seconds of the
    // day...): a value is not read by a format that has one.
    static const char* const unknown[] = {"TZ", "RRRR",  "RR",  "SYYYY",  "IYYY", "IY", "WW",
                                          "IW", "SSSSS", "DDD", "NNNNNN", "CC",   "MS", "US"};
    // 1. The elements, longest names first.
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f.at(i);
        const auto isUnknown = [&]() {
            for (const char* word : unknown)
                if (StartsWith(f, i, word)) return true;
            return false;
        };
        if (isUnknown()) {
            result.Readable = false;
            ++i;
        } else if (IsBlank(c)) {
            while (i < f.size() && IsBlank(f.at(i))) ++i;
            add(TElement::ekBlanks);
        } else if (StartsWith(f, i, "YYYY")) {
            add(TElement::ekYear4, 4), i += 4, result.Shape.Date = true;
        } else if (StartsWith(f, i, "YY")) {
            add(TElement::ekYear2, 2), i += 2, result.Shape.Date = true;
        } else if (StartsWith(f, i, "MONTH")) {
            add(TElement::ekMonthName), i += 5, result.Shape.Date = true;
        } else if (StartsWith(f, i, "MON")) {
            add(TElement::ekMonthName), i += 3, result.Shape.Date = true;
        } else if (StartsWith(f, i, "MM")) {
            add(TElement::ekMonth, 2), i += 2, result.Shape.Date = true;
        } else if (StartsWith(f, i, "MI")) {
            add(TElement::ekMinute, 2), i += 2, result.Shape.Time = true;
        } else if (StartsWith(f, i, "DD")) {
            add(TElement::ekDay, 2), i += 2, result.Shape.Date = true;
        } else if (StartsWith(f, i, "DY") || StartsWith(f, i, "DAY")) {
            i += StartsWith(f, i, "DAY") ? 3 : 2;
            add(TElement::ekDayName);
        } else if (StartsWith(f, i, "HH24")) {
            add(TElement::ekHour24, 2), i += 4, result.Shape.Time = true;
        } else if (StartsWith(f, i, "HH12")) {
            add(TElement::ekHour12, 2), i += 4, result.Shape.Time = true;
        } else if (StartsWith(f, i, "HH")) {
            plainHours.push_back(result.Elements.size());
            add(TElement::ekHour24, 2), i += 2, result.Shape.Time = true;
        } else if (StartsWith(f, i, "SS")) {
            add(TElement::ekSecond, 2), i += 2, result.Shape.Time = true;
        } else if (StartsWith(f, i, "FF")) {
            i += 2;
            int digits = 0;
            while (i < f.size() && IsAsciiDigit(f.at(i)))
                digits = digits * 10 + f.at(i++).digitValue();
            if (digits > 12) result.Readable = false;
            add(TElement::ekFraction, digits > 0 ? digits : 9);
            result.Shape.Fraction = true;
            result.Shape.Time = true;
        } else if (StartsWith(f, i, "A.M.") || StartsWith(f, i, "P.M.")) {
            add(TElement::ekAmPm), i += 4, hasAmPm = true;
        } else if (StartsWith(f, i, "AM") || StartsWith(f, i, "PM")) {
            add(TElement::ekAmPm), i += 2, hasAmPm = true;
        } else {
            add(TElement::ekLiteral, 0, c), ++i;
        }
    }
    // 2. A bare HH counts the hours of a 12-hour clock where the format has AM or PM.
    if (hasAmPm)
        for (size_t at : plainHours) result.Elements[at].Kind = TElement::ekHour12;
    if (!result.Shape.Date && !result.Shape.Time) result.Readable = false;
    return result;
}

bool TSqliteDateFormatParser::ReadElements(const TElementFormat& format, QStringView value,
                                           TDateTimeParts& parts) const {
    parts = TDateTimeParts();
    int hour = -1;
    bool twelve = false;
    int pm = -1;
    qsizetype at = 0;
    const qsizetype n = value.size();
    auto number = [&](int digits, int& out) {
        const qsizetype start = at;
        int v = 0;
        while (at < n && at - start < digits && IsAsciiDigit(value[at]))
            v = v * 10 + value[at++].digitValue();
        out = v;
        return at > start;
    };
    auto letters = [&]() {
        const qsizetype start = at;
        while (at < n && value[at].isLetter()) ++at;
        return value.mid(start, at - start);
    };
    // 1. Each element in turn, from the start of the value.
    for (const TElement& e : format.Elements) {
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
                parts.Year = 2000 + v;
                break;
            case TElement::ekMonth:
                if (!number(e.Digits, v)) return false;
                parts.Month = v;
                break;
            case TElement::ekMonthName: {
                const QStringView name = letters();
                const int m = name.size() >= 3 ? Translator().MonthOf(name) : 0;
                if (m <= 0) return false;
                parts.Month = m;
                break;
            }
            case TElement::ekDay:
                if (!number(e.Digits, v)) return false;
                parts.Day = v;
                break;
            case TElement::ekDayName:
                if (letters().isEmpty()) return false;
                break;
            case TElement::ekHour24:
            case TElement::ekHour12:
                if (!number(e.Digits, v)) return false;
                hour = v;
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
                for (qsizetype k = start; k < at && used < 3; ++k, ++used)
                    ms = ms * 10 + value[k].digitValue();
                for (; used < 3; ++used) ms *= 10;
                parts.MSec = ms;
                break;
            }
            case TElement::ekAmPm: {
                QStringView rest = value.mid(at);
                for (const char* word : {"A.M.", "P.M.", "AM", "PM"}) {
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
            if (hour < 1 || hour > 12) return false;
            hour %= 12;
            if (pm == 1) hour += 12;
        } else if (hour > 23) {
            return false;
        }
        parts.Hour = hour;
    }
    if (parts.Minute > 59 || parts.Second > 59) return false;
    return QDate(parts.Year, parts.Month, parts.Day).isValid();
}

const TSqliteDateFormatParser::TElementFormat& TSqliteDateFormatParser::ElementFormatFor(
    const QString& format) {
    for (const TElementFormat& f : FElementFormats)
        if (f.Name == format) return f;
    FElementFormats.push_back(CompileElements(format));
    return FElementFormats.back();
}
