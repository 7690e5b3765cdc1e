#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringView>

#include "base/UObject.h"

// The notation of a numeric column; the names appear in the log. nfUndefined marks a
// column whose notation is not detected yet; detection never answers it.
enum TNumberFormat {
    nfUndefined,
    nfNethedland,  // decimal comma, points between thousands
    nfBoolean,     // yes/no words
    nfHex,         // hexadecimal digits
    nfDollar,      // "$" or "US$" before the number
    nfNumberInt,   // NumberInt(...) of document-database exports
    nfNumberLong,  // NumberLong(...)
    nfNormal       // decimal point, commas between thousands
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
    // Mode "DB" gives parameter text (the system's decimal separator), any other mode (in
    // practice "SQL") a literal for SQL text (a decimal point). Only a value well formed in
    // the notation is converted: any other raises "'<value>' is not a valid number: ..."
    // naming the notation, so that no value is ever read as a different number and no
    // field text ever becomes SQL; a hexadecimal value beyond 64 bits raises
    // "'<value>' is not a valid integer value".
    QString ConvertNumber(const QString& value, TNumberFormat format, const QString& mode) const;
    QString ConvertNumber(const QString& value, TNumberFormat format, bool sqlMode) const;

    // Digits with an optional sign, decimal point and exponent: what SQL reads as a number.
    static bool IsSqlNumber(QStringView text);
    // A Boolean value: a yes/no word (true, y, yes, 是 / false, n, no, 否, any case) or a
    // number (not zero meaning true), blanks around it ignored. False when the text is
    // neither.
    static bool ReadBoolean(QStringView text, bool& value);

private:
    // digits (the unquoted value) read as hexadecimal into result; false when a character
    // is no hexadecimal digit.
    bool HexToDecimal(const QString& value, QStringView digits, QString& result) const;

    QChar FDecimalSeparator;
};
