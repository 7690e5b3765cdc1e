/*
 * Adapts the format-string date parser to PostgreSQL's to_timestamp. NormalizeValue cuts value
 * fractions to six digits, PrepareDirect refuses the base's direct path for any longer fraction,
 * and ToSqlFormat rewrites FF and HH elements of the format string.
 */
#include "db/postgres/UPostgresDateFormatParser.h"

namespace {
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
}  // namespace

void TPostgresDateFormatParser::NormalizeValue() {
    TFormatStringDateParser::NormalizeValue();
    // A fraction of seven digits or more (after "." or ":") keeps its first six.
    for (qsizetype i = 0; i < FValue.size(); ++i) {
        if (FValue.at(i) != u'.' && FValue.at(i) != u':') continue;
        qsizetype end = i + 1;
        while (end < FValue.size() && IsDigit(FValue.at(end))) ++end;
        if (end - i - 1 > 6) {
            FValue.remove(i + 7, end - i - 7);
            return;
        }
    }
}

bool TPostgresDateFormatParser::PrepareDirect(const TFormatInfo& info, QStringView value,
                                              QString& holder, QStringView& out) {
    if (!TFormatStringDateParser::PrepareDirect(info, value, holder, out)) return false;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] != u'.' && out[i] != u':') continue;
        qsizetype end = i + 1;
        while (end < out.size() && IsDigit(out[end])) ++end;
        // A single run of more than six digits after "." or ":" anywhere in the prepared value
        // makes this return false.
        if (end - i - 1 > 6) return false;
    }
    return true;
}

QString TPostgresDateFormatParser::ToSqlFormat(const QString& formatSetting,
                                               TFieldType fieldType) const {
    QString f = TFormatStringDateParser::ToSqlFormat(formatSetting, fieldType);
    // A format that contains "DETECT" is returned exactly as the base built it.
    if (f.contains(QLatin1String("DETECT"))) return f;
    // 1. Fractions: FF1 to FF6 as they are, longer ones as six digits.
    for (int n = 12; n >= 7; --n)
        f.replace(QStringLiteral("FF") + QString::number(n), QStringLiteral("FF6"));
    // 2. Hours: a bare HH is the 24-hour clock unless the format has AM or PM.
    const bool twelve = f.contains(QLatin1String("AM")) || f.contains(QLatin1String("PM"));
    QString out;
    out.reserve(f.size() + 4);
    for (qsizetype i = 0; i < f.size(); ++i) {
        // Each "HH" is copied and then gets "24" or "12", unless a 24 or 12 already follows it. So
        // "HH:MI" becomes "HH24:MI", "HH:MI AM" becomes "HH12:MI AM", and "HH24" stays as it is.
        if (f.at(i) == u'H' && i + 1 < f.size() && f.at(i + 1) == u'H') {
            out += QLatin1String("HH");
            i += 1;
            const QStringView rest = QStringView(f).mid(i + 1);
            if (!rest.startsWith(u"24") && !rest.startsWith(u"12"))
                out += twelve ? QLatin1String("12") : QLatin1String("24");
            continue;
        }
        out += f.at(i);
    }
    return out;
}
