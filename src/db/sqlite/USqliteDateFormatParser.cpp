/*
 * Turns date values bound for SQLite into ISO texts. PrepareDirect takes values whose table row
 * has a usable digit reader and writes them straight into the caller's holder; anything else
 * reaches NormalizeValue, which matches the whole value against its format and rewrites FValue in
 * place. Both paths decide what to write (a date, a time, fractions) from the format's name
 * through ShapeOf. That shape is cached per table row in FDirectRows or per format name in
 * FShapes, and both paths end in WriteIsoText.
 */
#include "db/sqlite/USqliteDateFormatParser.h"

#include "base/UException.h"
#include "formats/UDateElementFormat.h"
#include "formats/UDateFormatTable.h"
#include "formats/UDateLocaleTranslator.h"

TSqliteDateFormatParser::TShape TSqliteDateFormatParser::ShapeOf(const QString& formatName) {
    // Only the lower-cased name is looked at: "dd/mm/yyyy" holds "yy" and "dd" but no "hh", "mi"
    // or "ss", so it is a date alone; "hh:mi:ss.ff" is a time with fractions, since any "f"
    // counts.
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
    // A name that says neither, such as one with only "mm", is written as a date rather than as
    // nothing.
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
    // A buffer shared with another QString, or smaller than the 23 units of "yyyy-mm-dd
    // hh:mm:ss.fff", is swapped for a fresh one, so the writes below go into memory that this text
    // alone holds.
    if (!out.isDetached() || out.capacity() < room) {
        out = QString();
        out.reserve(room);
    }
    out.resize(room);
    char16_t* const text = reinterpret_cast<char16_t*>(out.data());
    char16_t* at = text;
    // put fills width digits from the right, so 7 with width 2 gives "07".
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
        // Milliseconds that are not zero are kept even when the format shows no fractions, so that
        // part of the value is not dropped.
        if (shape.Fraction || parts.MSec != 0) {
            *at++ = u'.';
            put(parts.MSec, 3);
        }
    }
    // The text is cut back to what was written: 10 units for a date, 8 or 12 for a time, 19 or 23
    // for both.
    out.resize(at - text);
}

bool TSqliteDateFormatParser::PrepareDirect(const TFormatInfo& info, QStringView value,
                                            QString& holder, QStringView& out) {
    // A format outside the table, or "Auto Detect": NormalizeValue.
    const int row = info.Row;
    if (row < 0) return false;
    // The vector grows to the table's row count the first time a row index falls outside it, so
    // each later index finds its slot.
    if (FDirectRows.size() <= size_t(row)) FDirectRows.resize(size_t(FTable.Count()));
    TDirectRow& direct = FDirectRows[size_t(row)];
    // The reader is tried once per row; an unusable one leaves Reader null, and each later value
    // of that row returns false here without another try.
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
    // The whole value in its format: a row of the table (for "Auto Detect" the one the
    // value matches) or the elements of a format of the user's.
    TWholeValue whole;
    QString buffer;
    MatchWhole(Info(), FValue, buffer, whole);
    switch (whole.Result) {
        case TWholeValue::wvMatches:
            break;
        case TWholeValue::wvFails:
            if (whole.Row < 0 && !whole.Elements)
                throw Exception(u'\'' + FValue +
                                QStringLiteral("' is not a date or time of any known format"));
            throw Exception(NotInFormatMessage(FValue));
        case TWholeValue::wvUnknown:
            throw Exception(u'\'' + FValue +
                            QStringLiteral("' cannot be converted: the date format ") +
                            FFormatSetting +
                            QStringLiteral(" has parts that no date can be read by"));
    }
    TShape shape;
    if (whole.Row >= 0) {
        shape = ShapeFor(FTable.Row(whole.Row).Name);
    } else {
        shape.Date = whole.Elements->HasDate();
        shape.Time = whole.Elements->HasTime();
        shape.Fraction = whole.Elements->HasFraction();
    }
    const TDateTimeParts parts = whole.Parts;
    WriteIsoText(parts, shape, FValue);
}

const TSqliteDateFormatParser::TShape& TSqliteDateFormatParser::ShapeFor(
    const QString& formatName) {
    for (const auto& entry : FShapes)
        if (entry.first == formatName) return entry.second;
    FShapes.emplace_back(formatName, ShapeOf(formatName));
    return FShapes.back().second;
}
