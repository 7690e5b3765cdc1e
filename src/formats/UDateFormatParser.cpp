#include "formats/UDateFormatParser.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/UException.h"
#include "formats/UDateElementFormat.h"
#include "formats/UDateFormatDetector.h"
#include "formats/UDateFormatTable.h"
#include "formats/UDateLocaleTranslator.h"

namespace {
const QString AutoDetect = QStringLiteral("Auto Detect");
const QString DetectPerRecord = QStringLiteral("detect per record");
const QString DefaultFormatName = QStringLiteral("yyyy-mm-dd hh24:mi:ss");

// The value with its ASCII letters in upper case, as detection compares it, written into
// upper; false (upper untouched) when it has no lower-case ASCII letter.
bool AsciiUpper(QStringView value, QString& upper) {
    const auto lower = [](QChar c) { return c >= u'a' && c <= u'z'; };
    if (std::none_of(value.begin(), value.end(), lower)) return false;
    upper.resize(value.size());
    for (qsizetype i = 0; i < value.size(); ++i)
        upper[i] = lower(value[i]) ? QChar(value[i].unicode() - 32) : value[i];
    return true;
}
const QString CannotDetectUpper = QStringLiteral("CANNOT DETECT");

// Days from 0001-01-01 to 1899-12-30 and from 1899-12-30 to 10000-01-01: the range of
// day counts that name a date.
constexpr double MinSerial = -693593.0;
constexpr double MaxSerial = 2958466.0;
constexpr qint64 MSecsPerDay = 86400000;
constexpr qint64 SerialEpochJulianDay = 2415019;  // 1899-12-30

// The digits of a text as a number; the default for anything but digits.
int ToIntDef(QStringView text, int def) {
    text = DateText::Trimmed(text);
    if (text.isEmpty() || text.size() > 9) return def;
    int n = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return def;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// Milliseconds of the digits of a fraction of a second (0.d1d2... seconds), truncated.
int FractionMSecs(QStringView digits) {
    digits = DateText::Trimmed(digits);
    int ms = 0;
    for (int i = 0; i < 3; ++i) {
        int d = 0;
        if (i < digits.size()) {
            const QChar c = digits[i];
            if (c < u'0' || c > u'9') return 0;
            d = c.unicode() - u'0';
        }
        ms = ms * 10 + d;
    }
    return ms;
}

QDateTime DefaultDateTime() {
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
}

// The text inside ISODate("..."), the wrapper's name compared without regard to case;
// false when the value is not wrapped so.
bool UnwrapIsoDate(QStringView value, QStringView& inner) {
    static const QString open = QStringLiteral("ISODate(\"");
    const qsizetype at = value.indexOf(open, 0, Qt::CaseInsensitive);
    if (at < 0) return false;
    const qsizetype from = at + open.size();
    const qsizetype to = value.indexOf(u"\")", from);
    if (to < 0) return false;
    inner = value.mid(from, to - from);
    return true;
}

// The ISO forms an ISODate wrapper may hold, the documented one first.
const QList<int>& IsoDateRows() {
    static const QList<int> rows = [] {
        QList<int> r;
        const TDateFormatTable& table = TDateFormatTable::Instance();
        for (const char16_t* name : {u"yyyy-mm-ddThh24:mi:ss.fffTZR", u"yyyy-mm-ddThh24:mi:ss.fffZ",
                                     u"yyyy-mm-ddThh24:mi:ss.ffffffZ", u"yyyy-mm-ddThh24:mi:ssZ",
                                     u"yyyy-mm-ddThh24:mi:ssTZR", u"yyyy-mm-ddThh24:mi:ss.fff",
                                     u"yyyy-mm-ddThh24:mi:ss.ffffff", u"yyyy-mm-ddThh24:mi:ss"})
            r << table.IndexOfName(QStringView(name));
        return r;
    }();
    return rows;
}
}  // namespace

TDateFormatParser::TDateFormatParser() : TDateFormatParser(QLocale::system()) {}

TDateFormatParser::TDateFormatParser(const QLocale& locale)
    : FDetector(std::make_unique<TDateFormatDetector>()),
      FTranslator(std::make_unique<TDateLocaleTranslator>(locale)),
      FTable(TDateFormatTable::Instance()),
      FDecimalSeparator(locale.decimalPoint().isEmpty() ? QChar(u'.')
                                                        : locale.decimalPoint().at(0)),
      FMatch(16) {
    for (const auto& [group, kind] : TDateFormatTable::GroupKindTexts())
        FGroupKinds.Add(group, kind);
    for (int i = 0; i < FTable.Count(); ++i)
        FFormatPatterns.Add(FTable.Row(i).Name, FTable.Row(i).Pattern);
    // The catalogue names come from ToCatalogueFormat, which kind-specific parsers
    // override: they are built on first use, once the object is complete.
}

TDateFormatParser::~TDateFormatParser() = default;

void TDateFormatParser::EnsureCatalogue() {
    if (FCatalogueBuilt) return;
    FCatalogueBuilt = true;
    for (int i = 0; i < FTable.Count(); ++i)
        FCatalogueNames.Add(ToCatalogueFormat(FTable.Row(i).Name), FTable.Row(i).Name);
    PrepareExtra();
    FCatalogue << AutoDetect;
    for (int i = 0; i < FTable.Count(); ++i) FCatalogue << ToCatalogueFormat(FTable.Row(i).Name);
}

const QStringList& TDateFormatParser::Catalogue() {
    EnsureCatalogue();
    return FCatalogue;
}

const TNameValueList& TDateFormatParser::CatalogueNames() {
    EnsureCatalogue();
    return FCatalogueNames;
}

QString TDateFormatParser::ToCatalogueFormat(const QString& formatName) const {
    return formatName;
}

QString TDateFormatParser::ToSqlFormat(const QString& formatSetting, TFieldType) const {
    return formatSetting;
}

QString TDateFormatParser::DefaultFormat() const {
    return ToCatalogueFormat(DefaultFormatName);
}

void TDateFormatParser::ClearCaches() {
    FMonthFormats.clear();
    FAmPmFormats.clear();
}

QString TDateFormatParser::DetectFormat(const QString& value) {
    ClearCaches();
    return FDetector->DetectValueFormat(value);
}

QString TDateFormatParser::DetectCatalogueFormat(const QString& value) {
    const QString result = ToCatalogueFormat(DetectFormat(value));
    return result.toUpper() == CannotDetectUpper ? DefaultFormat() : result;
}

QString TDateFormatParser::DetectColumnFormat(const TSampleRows& rows, int column) {
    // 1. Without rows, or without the column in the first row, the default.
    QString result = DefaultFormat();
    if (rows.isEmpty() || column < 0 || column >= rows.first().size()) return result;
    // 2. The last value that is neither empty nor "N/A" decides.
    for (const QStringList& row : rows) {
        if (column >= row.size()) continue;
        const QString& value = row.at(column);
        if (value.isEmpty() || value.compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0)
            continue;
        result = DetectFormat(value);
    }
    // 3. What cannot be detected gets the default; a format name becomes a catalogue name.
    if (result.toUpper() == CannotDetectUpper) result = DefaultFormat();
    if (result != DefaultFormat()) result = ToCatalogueFormat(result);
    return result;
}

QString TDateFormatParser::DetectColumnRawFormat(const TSampleRows& rows, int column) {
    QString result = CannotDetectUpper;
    if (rows.isEmpty() || column < 0 || column >= rows.first().size()) return result;
    for (const QStringList& row : rows) {
        if (column >= row.size() || row.at(column).isEmpty()) continue;
        result = DetectFormat(row.at(column));
    }
    return result;
}

TDateFormatParser::TFormatInfo TDateFormatParser::InfoOf(const QString& formatName) const {
    TFormatInfo info;
    info.Name = formatName;
    info.Row = FTable.IndexOfName(formatName);
    if (formatName == QLatin1String("Excel Date"))
        info.ExcelKind = 1;
    else if (formatName == QLatin1String("Excel Time"))
        info.ExcelKind = 2;
    else if (formatName == QLatin1String("Excel DateTime"))
        info.ExcelKind = 3;
    info.HasAmPm = formatName.contains(QLatin1String("AM"));
    info.HasMonth = formatName.contains(QLatin1String("MON"), Qt::CaseInsensitive);
    info.IsIsoDate = formatName.contains(QLatin1String("ISODate"));
    // GMT and UTC are dropped like offsets: the database's format has no element for them.
    info.HasZone = info.IsIsoDate || formatName.contains(QLatin1String("TZR")) ||
                   formatName.contains(QLatin1String("GMT")) ||
                   formatName.contains(QLatin1String("UTC"));
    return info;
}

TDateFormatParser::TSettingEntry& TDateFormatParser::EntryOf(const QString& setting) {
    // A column's setting is a copy of the text the entry was made from: the same data.
    for (TSettingEntry& entry : FSettings)
        if (entry.Setting.constData() == setting.constData() &&
            entry.Setting.size() == setting.size())
            return entry;
    for (TSettingEntry& entry : FSettings)
        if (entry.Setting == setting) return entry;
    if (FSettings.size() >= 64) FSettings.clear();  // settings come from a few columns
    TSettingEntry entry;
    entry.Setting = setting;
    entry.DetectPerRecord = setting.toLower() == DetectPerRecord;
    if (!entry.DetectPerRecord) {
        EnsureCatalogue();
        const int at = FCatalogueNames.IndexOfName(setting);
        entry.Info = InfoOf(at >= 0 ? FCatalogueNames.ValueFromIndex(at) : setting);
    }
    FSettings.push_back(std::move(entry));
    return FSettings.back();
}

void TDateFormatParser::ResolveFormat(const QString& formatSetting) {
    TSettingEntry& entry = EntryOf(formatSetting);
    if (FFormatSetting.constData() != entry.Setting.constData()) FFormatSetting = entry.Setting;
    if (entry.DetectPerRecord) {
        // The one place where every value goes through the whole table: the user asked
        // for it.
        ClearCaches();
        const int row = FDetector->DetectRow(FValue);
        const QString& name = row < 0 ? TDateFormatDetector::CannotDetect() : FTable.Row(row).Name;
        if (name != FDetectedInfo.Name || FDetectedInfo.Name.isEmpty())
            FDetectedInfo = InfoOf(name);
        FInfo = &FDetectedInfo;
    } else {
        FInfo = &entry.Info;
    }
    if (FResolvedFormat.constData() != FInfo->Name.constData()) FResolvedFormat = FInfo->Name;
}

QString TDateFormatParser::PrepareValue(const QString& value, const QString& formatSetting) {
    // 1. An empty value goes back at once.
    FValue = value;
    if (value.isEmpty()) return value;
    // 2. The format the value is read in, and the kind's check of the whole value.
    ResolveFormat(formatSetting);
    CheckValue();
    // 3. Spreadsheet serial numbers become date and time texts.
    if (FInfo->ExcelKind) ConvertExcelValue();
    // 4. The kind's own rewriting.
    NormalizeValue();
    return FValue;
}

QStringView TDateFormatParser::PrepareValueView(QStringView value, const QString& formatSetting,
                                                QString& holder) {
    if (value.isEmpty()) return value;
    TSettingEntry& entry = EntryOf(formatSetting);
    QStringView out;
    if (!entry.DetectPerRecord && !entry.Info.ExcelKind &&
        PrepareDirect(entry.Info, value, holder, out))
        return out;
    holder = PrepareValue(value.toString(), formatSetting);
    return holder;
}

bool TDateFormatParser::PrepareDirect(const TFormatInfo&, QStringView value, QString&,
                                      QStringView& out) {
    out = value;
    return true;
}

bool TDateFormatParser::ReadSerial(QStringView text, double& serial, bool& hasFraction) const {
    text = DateText::Trimmed(text);
    // Digits with an optional sign and one decimal separator: "." or the locale's. Fraction
    // digits past what a double holds are looked at, not kept; a whole part too long for the
    // buffer is far out of any date's range.
    char buf[64];
    qsizetype n = 0;
    bool point = false, digits = false, tooLong = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
            if (n < qsizetype(sizeof buf) - 1)
                buf[n++] = char(c.unicode());
            else if (!point)
                tooLong = true;
        } else if ((c == u'.' || c == FDecimalSeparator) && !point) {
            buf[n++] = '.';
            point = true;
        } else if ((c == u'-' || c == u'+') && i == 0) {
            if (c == u'-') buf[n++] = '-';
        } else {
            return false;
        }
    }
    if (!digits) return false;
    hasFraction = point;
    if (tooLong) {
        serial = buf[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    // Day counts are short: whole days and up to 15 fraction digits are read directly;
    // longer texts go through the general reader.
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    qint64 whole = 0, fraction = 0;
    int wholeDigits = 0, fractionDigits = 0;
    for (; p < buf + n && *p >= '0' && *p <= '9'; ++p, ++wholeDigits)
        if (wholeDigits < 15) whole = whole * 10 + (*p - '0');
    if (p < buf + n && *p == '.')
        for (++p; p < buf + n && fractionDigits < 16; ++p, ++fractionDigits)
            fraction = fraction * 10 + (*p - '0');
    if (p == buf + n && wholeDigits <= 15 && fractionDigits <= 15) {
        static const double scale[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        serial = double(whole) + double(fraction) / scale[fractionDigits];
        if (negative) serial = -serial;
        return true;
    }
    const auto result = std::from_chars(buf, buf + n, serial);
    return result.ec == std::errc() && result.ptr == buf + n;
}

void TDateFormatParser::SerialToParts(double serial, QDate& date, int& msOfDay) {
    if (!(serial >= MinSerial && serial < MaxSerial))
        throw Exception(QStringLiteral("'") + QString::number(serial, 'g', 15) +
                        QStringLiteral("' is not a valid date and time"));
    const double whole = std::trunc(serial);
    qint64 ms = qint64(std::llround(std::fabs(serial - whole) * double(MSecsPerDay)));
    qint64 days = qint64(whole);
    if (ms >= MSecsPerDay) {
        ms -= MSecsPerDay;
        ++days;
    }
    date = QDate::fromJulianDay(SerialEpochJulianDay + days);
    msOfDay = int(ms);
}

QDateTime TDateFormatParser::ExcelSerialToDateTime(double serial) {
    QDate date;
    int ms = 0;
    SerialToParts(serial, date, ms);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms), Qt::UTC);
}

void TDateFormatParser::ConvertExcelValue() {
    // The number is a day count from 1899-12-30, its fraction the time of day; quotes
    // around it are taken off as detection takes them off.
    QStringView number = DateText::Trimmed(FValue);
    number = DateText::Dequoted(number, u'"', FParseBuffer1);
    number = DateText::Dequoted(number, u'\'', FParseBuffer2);
    double serial = 0;
    bool hasFraction = false;
    if (!ReadSerial(number, serial, hasFraction))
        throw Exception(QStringLiteral("'") + FValue +
                        QStringLiteral("' is not a valid floating point value"));
    QDate date;
    int ms = 0;
    if (!(serial >= MinSerial && serial < MaxSerial))
        throw Exception(QStringLiteral("'") + FValue +
                        QStringLiteral("' is not a valid date and time"));
    SerialToParts(serial, date, ms);
    // "yyyy-mm-dd hh:nn:ss", or its date or time part, written straight into the result.
    const bool withDate = serial >= 1, withTime = serial < 1 || hasFraction;
    QString text((withDate ? 10 : 0) + (withDate && withTime ? 1 : 0) + (withTime ? 8 : 0),
                 Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    auto put = [&out](int value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            out[i] = char16_t(u'0' + value % 10);
            value /= 10;
        }
        out += width;
    };
    if (withDate) {
        int y = 0, m = 0, d = 0;
        date.getDate(&y, &m, &d);
        put(y, 4);
        *out++ = u'-';
        put(m, 2);
        *out++ = u'-';
        put(d, 2);
        if (withTime) *out++ = u' ';
    }
    if (withTime) {
        const int secs = ms / 1000;
        put(secs / 3600, 2);
        *out++ = u':';
        put(secs / 60 % 60, 2);
        *out++ = u':';
        put(secs % 60, 2);
    }
    FValue = std::move(text);
}

QDateTime TDateFormatParser::ParseDateTime(const QString& value, const QString& formatName) {
    // 1. The value as detection sees it, letter case kept.
    QStringView v = DateText::Trimmed(value);
    v = DateText::Dequoted(v, u'"', FParseBuffer1);
    v = DateText::Dequoted(v, u'\'', FParseBuffer2);
    // The format: a format name, or else a catalogue name, resolved once per format; a
    // detection setting detects each value's own format.
    TSettingEntry& entry = EntryOf(formatName);
    if (!entry.ParseResolved) {
        entry.ParseResolved = true;
        entry.ParseDetect =
            entry.DetectPerRecord ||
            formatName.compare(QLatin1String("auto detect"), Qt::CaseInsensitive) == 0;
        int r = FTable.IndexOfName(formatName);
        if (r < 0 && !entry.ParseDetect) {
            EnsureCatalogue();
            const int at = FCatalogueNames.IndexOfName(formatName);
            if (at >= 0) r = FTable.IndexOfName(FCatalogueNames.ValueFromIndex(at));
        }
        entry.ParseInfo = InfoOf(r >= 0 ? FTable.Row(r).Name : formatName);
    }
    TFormatInfo detected;
    const TFormatInfo* infoOf = &entry.ParseInfo;
    int rowIndex = entry.ParseInfo.Row;
    if (entry.ParseDetect) {
        rowIndex = FDetector->DetectRow(v);
        if (rowIndex >= 0) detected = InfoOf(FTable.Row(rowIndex).Name);
        infoOf = &detected;
    }
    if (rowIndex < 0) return DefaultDateTime();
    const TDateFormatRow* row = &FTable.Row(rowIndex);
    const TFormatInfo& info = *infoOf;
    FGroups = row->GroupTexts;

    // Spreadsheet serial numbers are day counts.
    if (info.ExcelKind) {
        double serial = 0;
        bool hasFraction = false;
        if (!ReadSerial(v, serial, hasFraction)) return DefaultDateTime();
        return ExcelSerialToDateTime(serial);
    }
    // An ISODate wrapper is unwrapped and read in the ISO form it holds.
    if (info.IsIsoDate) {
        QStringView inner = v;
        UnwrapIsoDate(v, inner);
        v = inner;
        row = nullptr;
        for (int iso : IsoDateRows()) {
            if (FMatch.Match(*FTable.Row(iso).Regex, v)) {
                row = &FTable.Row(iso);
                break;
            }
        }
        if (!row) return DefaultDateTime();
    } else if (!FMatch.Match(*row->Regex, v)) {
        // The format's letters in any case, as detection takes them.
        thread_local QString upper;
        if (!AsciiUpper(v, upper) || !FMatch.Match(*row->Regex, upper)) return DefaultDateTime();
        v = upper;
    }

    // 2.-4. Each group the match produced, by what it means; a 12-hour clock where the
    //       format carries a designator.
    TDateTimeParts parts;
    int hour = 0;
    ReadGroups(*row, v, false, parts, hour);
    // 5. Encode.
    const QDate date(parts.Year, parts.Month, parts.Day);
    if (!date.isValid())
        throw Exception(QStringLiteral("Invalid argument to date encode: '") + value +
                        QStringLiteral("'"));
    const QTime time(parts.Hour, parts.Minute, parts.Second, parts.MSec);
    if (!time.isValid())
        throw Exception(QStringLiteral("Invalid argument to time encode: '") + value +
                        QStringLiteral("'"));
    return QDateTime(date, time, Qt::UTC);
}

bool TDateFormatParser::ReadGroups(const TDateFormatRow& row, QStringView text, bool strict,
                                   TDateTimeParts& parts, int& hourOut) {
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0, msec = 0;
    int century = -1;
    int secondGroup = 0;
    const int produced = std::min<int>(FMatch.GroupCount(), int(row.Roles.size()));
    for (int i = 1; i <= produced; ++i) {
        const QStringView captured = FMatch.Captured(i);
        switch (row.Roles[size_t(i - 1)]) {
            case TDateGroupRole::Year:
                year = ToIntDef(captured, 1900);
                break;
            case TDateGroupRole::Year2: {
                const int y = ToIntDef(captured, -1);
                year = y < 0 ? 1900 : 2000 + y;
                break;
            }
            case TDateGroupRole::Century:
                century = ToIntDef(captured, 19);
                break;
            case TDateGroupRole::YearInCentury: {
                const int y = ToIntDef(captured, -1);
                year = y < 0 || century < 0 ? 1900 : century * 100 + y;
                break;
            }
            case TDateGroupRole::Month:
                month = ToIntDef(captured, 1);
                break;
            case TDateGroupRole::MonthName: {
                const int m = FTranslator->MonthOf(DateText::Trimmed(captured));
                if (m <= 0 && strict) return false;
                month = m > 0 ? m : 1;
                break;
            }
            case TDateGroupRole::Day:
                day = ToIntDef(captured, 1);
                break;
            case TDateGroupRole::Hour:
                hour = ToIntDef(captured, 0);
                break;
            case TDateGroupRole::Minute:
                minute = ToIntDef(captured, 0);
                break;
            case TDateGroupRole::Second:
                second = ToIntDef(captured, 0);
                secondGroup = i;
                break;
            case TDateGroupRole::Fraction:
                msec = FractionMSecs(captured);
                break;
            case TDateGroupRole::OffsetHour:
            case TDateGroupRole::OffsetMinute:
            case TDateGroupRole::None:
                break;
        }
    }
    // An offset has a sign or stands apart: digits the pattern gave the offset straight
    // after the seconds ("10:11:12" read as 1 second and an offset of 2) are the seconds.
    const int offsetGroup = row.OffsetHourGroup;
    if (secondGroup && offsetGroup && offsetGroup <= produced && FMatch.IsSet(offsetGroup) &&
        FMatch.CapturedStart(offsetGroup) == FMatch.CapturedEnd(secondGroup)) {
        if (strict && row.OffsetMinuteGroup && row.OffsetMinuteGroup <= produced &&
            FMatch.IsSet(row.OffsetMinuteGroup))
            return false;
        const qsizetype start = FMatch.CapturedStart(secondGroup);
        second = ToIntDef(text.mid(start, FMatch.CapturedEnd(offsetGroup) - start), 60);
    }
    hourOut = hour;
    // A 12-hour clock, in the formats that carry a designator.
    if (row.AmPmGroup) {
        const QStringList& ampm = FTranslator->AmPm();
        if (strict && row.AmPmGroup <= FMatch.GroupCount()) {
            // The designator's place holds one (or nothing), beside an hour of such a clock.
            const QStringView d = DateText::Trimmed(FMatch.Captured(row.AmPmGroup));
            if (!d.isEmpty()) {
                bool known = false;
                for (const char* word : {"AM", "PM", "A.M.", "P.M."})
                    known = known || d.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
                for (const QString& local : ampm) known = known || (!local.isEmpty() && d == local);
                if (!known || hour > 12) return false;
            }
        }
        const bool pm = text.contains(u"PM", Qt::CaseInsensitive) ||
                        (!ampm.at(1).isEmpty() && text.contains(ampm.at(1)));
        const bool am = text.contains(u"AM", Qt::CaseInsensitive) ||
                        (!ampm.at(0).isEmpty() && text.contains(ampm.at(0)));
        if (pm && hour >= 1 && hour <= 11) hour += 12;
        if (am && hour == 12) hour = 0;
    }
    parts.Year = year;
    parts.Month = month;
    parts.Day = day;
    parts.Hour = hour;
    parts.Minute = minute;
    parts.Second = second;
    parts.MSec = msec;
    return !strict || (QDate::isValid(year, month, day) && QTime::isValid(hour, minute, second, msec));
}

bool TDateFormatParser::RowReadsWhole(int rowIndex, QStringView text, TDateTimeParts& parts) {
    const TDateFormatRow* row = &FTable.Row(rowIndex);
    // 1. An ISODate wrapper around the whole text, and the ISO form it holds (or the ISO
    //    form alone).
    static const int isoDateRow = TDateFormatTable::Instance().IndexOfName(u"ISODate");
    if (rowIndex == isoDateRow) {
        static const QString open = QStringLiteral("ISODate(\"");
        if (text.startsWith(open, Qt::CaseInsensitive) && text.endsWith(u"\")"))
            text = text.mid(open.size(), text.size() - open.size() - 2);
        for (int iso : IsoDateRows()) {
            if (!FMatch.Match(*FTable.Row(iso).Regex, text)) continue;
            int hour = 0;
            return ReadGroups(FTable.Row(iso), text, true, parts, hour);
        }
        return false;
    }
    // 2. The row's digits read directly where its pattern allows (no regular expression).
    if (FDigitReadersMade.size() != size_t(FTable.Count())) {
        FDigitReadersMade.assign(size_t(FTable.Count()), 0);
        FDigitReaders.resize(size_t(FTable.Count()));
    }
    if (!FDigitReadersMade[size_t(rowIndex)]) {
        FDigitReadersMade[size_t(rowIndex)] = 1;
        auto reader = std::make_unique<TDateDigitReader>(*row);
        if (reader->IsUsable()) FDigitReaders[size_t(rowIndex)] = std::move(reader);
    }
    if (const TDateDigitReader* reader = FDigitReaders[size_t(rowIndex)].get())
        if (reader->Read(text, parts)) return true;
    // 3. The row's pattern, and what its groups say. The format's letters ("T", "Z",
    //    "UTC") are taken in any case, as detection takes them.
    if (!FMatch.Match(*row->Regex, text)) {
        thread_local QString upper;
        if (!AsciiUpper(text, upper)) return false;
        text = upper;
        if (!FMatch.Match(*row->Regex, text)) return false;
    }
    int hour = 0;
    return ReadGroups(*row, text, true, parts, hour);
}

void TDateFormatParser::MatchWhole(const TFormatInfo& info, QStringView value, QString& buffer,
                                   TWholeValue& whole) {
    // 1. The value as detection sees it, letter case kept (most values have no blank or
    //    quote at either end: they are taken as they are).
    whole = TWholeValue();
    const qsizetype size = value.size();
    QStringView v = value;
    if (size == 0 || value[0].unicode() <= u' ' || value[0] == u'"' || value[0] == u'\'' ||
        value[size - 1].unicode() <= u' ') {
        v = DateText::Trimmed(value);
        v = DateText::Dequoted(v, u'"', FWholeBuffer);
        v = DateText::Dequoted(v, u'\'', buffer);
    }
    whole.Text = v;
    // 2. Spreadsheet numbers are read by their conversion.
    if (info.ExcelKind) return;
    // 3. The row of the format, or of the value where the format is to be detected; a
    //    format of the user's by its elements.
    int row = info.Row;
    if (row < 0) {
        const QString& name = info.Name;
        if (QStringView(name).trimmed().isEmpty() ||
            name.compare(AutoDetect, Qt::CaseInsensitive) == 0) {
            row = FDetector->DetectRow(v);
        } else if (name == TDateFormatDetector::CannotDetect()) {
            row = -1;
        } else if (name.contains(QLatin1String("ParamName"))) {
            return;
        } else {
            if (!info.Elements) {
                for (const auto& format : FElementFormats)
                    if (format->Format() == name) info.Elements = format.get();
                if (!info.Elements) {
                    FElementFormats.push_back(std::make_unique<TDateElementFormat>(name));
                    info.Elements = FElementFormats.back().get();
                }
            }
            whole.Elements = info.Elements;
            if (!info.Elements->Readable()) return;
            whole.Result = info.Elements->Read(v, *FTranslator, whole.Parts)
                               ? TWholeValue::wvMatches
                               : TWholeValue::wvFails;
            return;
        }
        if (row < 0) {
            whole.Result = TWholeValue::wvFails;
            return;
        }
    }
    whole.Row = row;
    whole.Result =
        RowReadsWhole(row, v, whole.Parts) ? TWholeValue::wvMatches : TWholeValue::wvFails;
}

QString TDateFormatParser::NotInFormatMessage(QStringView value) const {
    return u'\'' + value.toString() + QStringLiteral("' does not match the date format ") +
           FFormatSetting;
}
