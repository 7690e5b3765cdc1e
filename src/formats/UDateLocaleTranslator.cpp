/*
 * Holds a locale's a.m./p.m. designators and short stand-alone month names, read once at
 * construction, and rewrites them into their English forms. The constructor also records which
 * months differ from the English abbreviation, letter case aside. TranslateMonths and the local
 * pass of MonthOf use only those months, so an abbreviation that already is English is matched by
 * the case-insensitive English pass instead. MonthNumber builds on MonthOf and falls back to
 * TranslateMonths.
 */
#include "formats/UDateLocaleTranslator.h"

#include <QTime>

namespace {
// Replaces the first occurrence of what in text.
void ReplaceFirst(QString& text, const QString& what, const QString& with) {
    // An empty text would be found at index 0 and the replacement inserted at the start, so it is
    // skipped; this also covers a locale whose designator is empty.
    if (what.isEmpty()) return;
    const qsizetype at = text.indexOf(what);
    if (at >= 0) text.replace(at, what.size(), with);
}
}  // namespace

TDateLocaleTranslator::TDateLocaleTranslator(const QLocale& locale) {
    FAmPm << locale.amText() << locale.pmText();
    const QStringList& english = EnglishMonths();
    for (int m = 1; m <= 12; ++m) {
        // The stand-alone short form is the one written in tables ("Mär", not "März").
        FLocalMonths << locale.standaloneMonthName(m, QLocale::ShortFormat);
        const QString& local = FLocalMonths.last();
        // Indexes are kept zero-based: "Mär" against "mar" keeps index 2, while "Jan" against
        // "jan" is dropped as equal.
        if (!local.isEmpty() && local.compare(english.at(m - 1), Qt::CaseInsensitive) != 0)
            FTranslatedMonths << m - 1;
    }
}

const QStringList& TDateLocaleTranslator::EnglishMonths() {
    static const QStringList months = {
        QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("apr"),
        QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("aug"),
        QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    return months;
}

bool TDateLocaleTranslator::ContainsLocalAmPm(QStringView value) const {
    for (const QString& designator : FAmPm)
        if (!designator.isEmpty() && value.contains(designator)) return true;
    return false;
}

QString TDateLocaleTranslator::TranslateAmPm(const QString& value) const {
    QString result = value;
    // A designator already written "AM" or "PM" needs no rewrite.
    if (FAmPm.at(0) != QLatin1String("AM")) ReplaceFirst(result, FAmPm.at(0), QStringLiteral("AM"));
    if (FAmPm.at(1) != QLatin1String("PM")) ReplaceFirst(result, FAmPm.at(1), QStringLiteral("PM"));
    return result;
}

bool TDateLocaleTranslator::ContainsLocalMonth(QStringView value) const {
    for (const QString& month : FLocalMonths)
        if (!month.isEmpty() && value.contains(month)) return true;
    return false;
}

QString TDateLocaleTranslator::TranslateMonths(const QString& value) const {
    // A local abbreviation that already is the English one is left as written.
    QString result = value;
    for (int m : FTranslatedMonths) ReplaceFirst(result, FLocalMonths.at(m), EnglishMonths().at(m));
    return result;
}

QString TDateLocaleTranslator::MonthNumber(const QString& text) const {
    const int month = MonthOf(text);
    // "Feb" gives "2"; a text such as "Xyz" that names no month comes back as "xyz".
    return month > 0 ? QString::number(month) : TranslateMonths(text).toLower();
}

int TDateLocaleTranslator::MonthOf(QStringView text) const {
    for (int m : FTranslatedMonths)
        if (text.startsWith(FLocalMonths.at(m))) return m + 1;
    const QStringList& english = EnglishMonths();
    for (int m = 0; m < 12; ++m)
        if (text.startsWith(english.at(m), Qt::CaseInsensitive)) return m + 1;
    return 0;
}
