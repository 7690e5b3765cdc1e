#include "formats/UFormatStringDateParser.h"

#include "base/UException.h"
#include "formats/UDateFormatTable.h"
#include "formats/UDateLocaleTranslator.h"

namespace {
// A time-zone offset at the end of a value, for format texts outside the table.
const TFormatRegex& TrailingOffset() {
    static const TFormatRegex regex(
        QStringLiteral("[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?$"));
    return regex;
}

// The ISO rows with an offset that an ISODate wrapper may hold.
const QList<int>& IsoOffsetRows() {
    static const QList<int> rows = {
        TDateFormatTable::Instance().IndexOfName(u"yyyy-mm-ddThh24:mi:ss.fffTZR"),
        TDateFormatTable::Instance().IndexOfName(u"yyyy-mm-ddThh24:mi:ssTZR")};
    return rows;
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
}  // namespace

QString TFormatStringDateParser::ToCatalogueFormat(const QString& formatName) const {
    // Each run of lower-case "f" becomes "FF" and its length (runs longer than twelve are
    // cut into twelves first), then the whole text is upper-cased.
    QString result;
    result.reserve(formatName.size() + 4);
    for (qsizetype i = 0; i < formatName.size();) {
        if (formatName.at(i) != u'f') {
            result += formatName.at(i++);
            continue;
        }
        qsizetype run = 0;
        while (i + run < formatName.size() && formatName.at(i + run) == u'f') ++run;
        i += run;
        while (run > 0) {
            const qsizetype n = std::min<qsizetype>(run, 12);
            result += QStringLiteral("FF") + QString::number(n);
            run -= n;
        }
    }
    return result.toUpper();
}

QString TFormatStringDateParser::ToSqlFormat(const QString& formatSetting, TFieldType) const {
    // 1. ISODate values are ISO texts with milliseconds and an offset.
    QString f = formatSetting;
    if (f.toUpper().contains(QLatin1String("ISODATE")))
        f = QStringLiteral("yyyy-mm-ddThh24:mi:ss.fffTZR");
    f = ToCatalogueFormat(f);
    // 2. Spreadsheet serial numbers arrive as date and time texts.
    f.replace(QLatin1String("EXCEL DATETIME"), QLatin1String("YYYY-MM-DD HH24:MI:SS"));
    f.replace(QLatin1String("EXCEL DATE"), QLatin1String("YYYY-MM-DD"));
    f.replace(QLatin1String("EXCEL TIME"), QLatin1String("HH24:MI:SS"));
    // 3. Offsets, GMT and UTC are cut from the values, so from the format too.
    for (const char* zone : {" TZR", "TZR", " GMT", "GMT", " UTC", "UTC"})
        f.remove(QLatin1String(zone));
    // 4. The ISO "T" between date and time becomes a blank.
    if (!formatSetting.toUpper().contains(QLatin1String("DETECT"))) {
        const qsizetype t = f.indexOf(u'T');
        if (t >= 0) f[t] = u' ';
    }
    // 5. No final "Z".
    if (f.endsWith(u'Z')) f.chop(1);
    return f;
}

void TFormatStringDateParser::NormalizeValue() {
    const TFormatInfo& info = Info();
    const TDateLocaleTranslator& tr = Translator();
    // 1. The locale's a.m./p.m. designators become AM and PM.
    if (FAmPmFormats.contains(FResolvedFormat) || (info.HasAmPm && tr.ContainsLocalAmPm(FValue))) {
        if (!FAmPmFormats.contains(FResolvedFormat)) FAmPmFormats << FResolvedFormat;
        FValue = tr.TranslateAmPm(FValue);
    }
    // 2. Local month names become English ones.
    if (FMonthFormats.contains(FResolvedFormat) ||
        (info.HasMonth && tr.ContainsLocalMonth(FValue))) {
        if (!FMonthFormats.contains(FResolvedFormat)) FMonthFormats << FResolvedFormat;
        FValue = tr.TranslateMonths(FValue);
    }
    // 3. The text inside ISODate("..."); a value without the whole wrapper is kept, for
    //    the database to judge.
    if (info.IsIsoDate) {
        static const QString open = QStringLiteral("ISODate(\"");
        const qsizetype at = FValue.indexOf(open, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            const qsizetype from = at + open.size();
            const qsizetype to = FValue.indexOf(QLatin1String("\")"), from);
            if (to >= 0) FValue = FValue.mid(from, to - from);
        }
    }
    // 4. No time-zone offset, GMT or UTC.
    if (info.HasZone) {
        RemoveZoneOffset();
        for (const QLatin1String zone : {QLatin1String("GMT"), QLatin1String("UTC")})
            if (FValue.endsWith(zone, Qt::CaseInsensitive))
                FValue.truncate(FValue.indexOf(zone, 0, Qt::CaseInsensitive));
    }
    // 5. The ISO "T" (or "t") between a date and a time becomes a blank (a "T" of a day or
    //    month name stays).
    for (qsizetype i = FValue.indexOf(u'T', 1, Qt::CaseInsensitive); i > 0 && i + 1 < FValue.size();
         i = FValue.indexOf(u'T', i + 1, Qt::CaseInsensitive)) {
        if (IsDigit(FValue.at(i - 1)) && IsDigit(FValue.at(i + 1))) {
            FValue[i] = u' ';
            break;
        }
    }
    // 6. No final "Z" (or "z").
    if (FValue.endsWith(u'Z', Qt::CaseInsensitive)) FValue.chop(1);
}

QString TFormatStringDateParser::FormatFault(const QString& formatSetting) const {
    // Each FF (any case) and the digits after it: none, or 1 to 12. The digits are looked
    // at, not computed, so that no count of them can overflow.
    const QString& f = formatSetting;
    auto isF = [](QChar c) { return c == u'F' || c == u'f'; };
    for (qsizetype i = 0; i + 1 < f.size(); ++i) {
        if (!isF(f.at(i)) || !isF(f.at(i + 1))) continue;
        qsizetype end = i + 2;
        while (end < f.size() && IsDigit(f.at(end))) ++end;
        const qsizetype count = end - i - 2;
        const int digits = count > 0 && count <= 2 ? QStringView(f).mid(i + 2, count).toInt() : 0;
        if (count > 0 && (digits < 1 || digits > 12))
            return QStringLiteral("the date format '") + formatSetting + QStringLiteral("' has ") +
                   f.mid(i, end - i) +
                   QStringLiteral(": fractions of a second are written FF or FF1 to FF12.");
        i = end - 1;
    }
    return QString();
}

void TFormatStringDateParser::CheckValue() {
    TWholeValue whole;
    MatchWhole(Info(), FValue, FCheckBuffer, whole);
    switch (whole.Result) {
        case TWholeValue::wvFails:
            if (whole.Row < 0 && !whole.Elements)
                throw Exception(u'\'' + FValue +
                                QStringLiteral("' is not a date or time of any known format"));
            throw Exception(NotInFormatMessage(FValue));
        case TWholeValue::wvMatches:
            if (whole.Text.size() != FValue.size()) FValue = whole.Text.toString();
            break;
        case TWholeValue::wvUnknown:
            break;
    }
}

bool TFormatStringDateParser::PrepareDirect(const TFormatInfo& info, QStringView value,
                                            QString& holder, QStringView& out) {
    // NormalizeValue's steps 1 to 4 concern only formats with these marks (the translation
    // caches hold formats that have them); steps 5 and 6 only values with a "T" or a final
    // "Z", in either case.
    if (info.HasAmPm || info.HasMonth || info.IsIsoDate || info.HasZone) return false;
    // The whole value in its format; one that is not is left to the general path, which
    // names the fault.
    TWholeValue whole;
    MatchWhole(info, value, holder, whole);
    if (whole.Result == TWholeValue::wvFails) return false;
    const QStringView text = whole.Result == TWholeValue::wvMatches ? whole.Text : value;
    if (text.contains(u'T') || text.contains(u't') || text.endsWith(u'Z', Qt::CaseInsensitive))
        return false;
    out = text;
    return true;
}

void TFormatStringDateParser::RemoveZoneOffset() {
    // The offset is found where the format's own pattern puts it, so that digits of the
    // time, a fraction or a year that merely end the value are never taken for an offset.
    const QStringView trimmed = DateText::Trimmed(FValue);
    const qsizetype base = trimmed.data() - FValue.constData();
    const TDateFormatTable& table = TDateFormatTable::Instance();
    const int ownRow = Info().Row;
    const QList<int>& isoRows = IsoOffsetRows();
    const int* rows = Info().IsIsoDate ? isoRows.constData() : &ownRow;
    const qsizetype rowCount = Info().IsIsoDate ? isoRows.size() : (ownRow >= 0 ? 1 : 0);
    if (rowCount == 0) {
        // A format text of the user's: an offset that ends the value.
        if (FMatch.Match(TrailingOffset(), trimmed) &&
            FMatch.CapturedEnd(0) > FMatch.CapturedStart(0))
            FValue.remove(base + FMatch.CapturedStart(0),
                          FMatch.CapturedEnd(0) - FMatch.CapturedStart(0));
        return;
    }
    for (qsizetype k = 0; k < rowCount; ++k) {
        const TDateFormatRow& row = table.Row(rows[k]);
        if (!row.OffsetHourGroup || !FMatch.Match(*row.Regex, trimmed)) continue;
        if (!FMatch.IsSet(row.OffsetHourGroup)) return;
        qsizetype start = FMatch.CapturedStart(row.OffsetHourGroup);
        qsizetype end = FMatch.CapturedEnd(row.OffsetHourGroup);
        // An offset has a sign, or stands apart after a blank or "GMT"; digits glued to
        // the seconds are the seconds.
        const QChar before = start > 0 ? trimmed[start - 1] : QChar(u' ');
        if (before == u'+' || before == u'-' || before == u'|')
            --start;
        else if (before.unicode() > u' ' && !before.isLetter())
            return;
        if (row.OffsetMinuteGroup && FMatch.IsSet(row.OffsetMinuteGroup))
            end = FMatch.CapturedEnd(row.OffsetMinuteGroup);
        else if (end < trimmed.size() && trimmed[end] == u':')
            ++end;
        FValue.remove(base + start, end - start);
        return;
    }
}
