#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "base/UObject.h"

// The month abbreviations and a.m./p.m. designators of a locale (the user's by default),
// and their translation into the English ones the database's date functions read.
class TDateLocaleTranslator : public TObject {
public:
    explicit TDateLocaleTranslator(const QLocale& locale = QLocale::system());

    // The designators for 11:00 and 13:00.
    const QStringList& AmPm() const { return FAmPm; }
    // The twelve month abbreviations of the locale, January first.
    const QStringList& LocalMonths() const { return FLocalMonths; }
    // "jan" ... "dec".
    static const QStringList& EnglishMonths();

    // The value holds the a.m. or the p.m. designator (case-sensitive).
    bool ContainsLocalAmPm(QStringView value) const;
    // The first a.m. designator becomes "AM", then the first p.m. designator "PM".
    QString TranslateAmPm(const QString& value) const;
    // The value holds one of the local month abbreviations (case-sensitive).
    bool ContainsLocalMonth(QStringView value) const;
    // For each month in turn, its first local abbreviation becomes the English one.
    QString TranslateMonths(const QString& value) const;
    // The month number of a month text ("2" for "Feb"), or the translated, lower-cased text
    // when it names no month.
    QString MonthNumber(const QString& text) const;
    // 1 to 12 for a text that begins with a local or English month abbreviation (so full
    // month names count too), 0 otherwise.
    int MonthOf(QStringView text) const;

private:
    QStringList FAmPm;
    QStringList FLocalMonths;
    // Months whose local abbreviation is not already the English one (letter case
    // aside): only these need rewriting.
    QList<int> FTranslatedMonths;
};
