#include "USqliteDateFormatParser.h"

#include "UDateFormatDetector.h"
#include "UDateFormatTable.h"
#include "UException.h"

namespace {
void AppendNumber(QString& out, int value, int width) {
    char digits[8];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = char('0' + value % 10);
        value /= 10;
    }
    out.append(QLatin1String(digits, width));
}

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
    QString out;
    out.reserve(23);
    if (shape.Date) {
        AppendNumber(out, d.year(), 4);
        out += u'-';
        AppendNumber(out, d.month(), 2);
        out += u'-';
        AppendNumber(out, d.day(), 2);
    }
    if (shape.Time) {
        if (!out.isEmpty()) out += u' ';
        AppendNumber(out, t.hour(), 2);
        out += u':';
        AppendNumber(out, t.minute(), 2);
        out += u':';
        AppendNumber(out, t.second(), 2);
        if (shape.Fraction || t.msec() != 0) {
            out += u'.';
            AppendNumber(out, t.msec(), 3);
        }
    }
    return out;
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
