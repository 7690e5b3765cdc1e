#include "USqliteDateFormatParser.h"

#include <cstring>

#include "UDateFormatDetector.h"
#include "UDateFormatTable.h"
#include "UException.h"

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
    char16_t text[24];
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
    const qsizetype n = at - text;
    if (!out.isDetached()) out = QString();
    out.resize(n);
    std::memcpy(static_cast<void*>(out.data()), text, size_t(n) * sizeof(char16_t));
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
        if (Info().Name.compare(QLatin1String("auto detect"), Qt::CaseInsensitive) != 0) return;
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
