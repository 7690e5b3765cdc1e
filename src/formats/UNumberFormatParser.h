#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringView>

#include "UObject.h"

// The notation of a numeric column; the names appear in the log. nfUndefined marks a
// column whose notation is not detected yet; detection never answers it.
enum TNumberFormat {
    nfUndefined,
    nfNethedland,  // decimal comma, trailing minus
    nfBoolean,     // yes/no words
    nfHex,         // hexadecimal digits
    nfDollar,      // "$" or "US$" before the number
    nfNumberInt,   // NumberInt(...) of document-database exports
    nfNumberLong,  // NumberLong(...)
    nfNormal
};

// "nfNethedland" for nfNethedland, and so on.
QString NumberFormatName(TNumberFormat format);

// Recognises the notation of a numeric value and rewrites the value into plain number
// text: for binding as a parameter ("DB" mode, read later with the user's locale) or as a
// literal in SQL text ("SQL" mode).
class TNumberFormatParser : public TObject {
public:
    // The decimal separator of the user's locale.
    TNumberFormatParser();
    explicit TNumberFormatParser(QChar decimalSeparator);
    explicit TNumberFormatParser(const QLocale& locale);

    QChar DecimalSeparator() const { return FDecimalSeparator; }

    TNumberFormat DetectNumberFormat(const QString& value) const;
    // Mode "DB" gives parameter text, any other mode (in practice "SQL") a literal for SQL
    // text. A literal that is no number raises "'<value>' is not a valid number", so that
    // no field text ever becomes SQL; a hexadecimal value beyond 64 bits raises
    // "'<value>' is not a valid integer value".
    QString ConvertNumber(const QString& value, TNumberFormat format, const QString& mode) const;
    QString ConvertNumber(const QString& value, TNumberFormat format, bool sqlMode) const;

    // Digits with an optional sign, decimal point and exponent: what SQL reads as a number.
    static bool IsSqlNumber(QStringView text);

private:
    QString CommaDecimal(const QString& value) const;
    QString PlainNumber(const QString& value, bool sqlMode) const;
    QString HexToDecimal(const QString& value) const;

    QChar FDecimalSeparator;
};
