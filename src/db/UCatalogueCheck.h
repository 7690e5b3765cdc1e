#pragma once

#include <QString>

struct TSqlLiteral;

// What the catalogue says one column accepts, read from its type text ("varchar(60)",
// "decimal(12,2)", "integer", "int8", ...) and its nullability, and the check of a converted
// value against it. A value the column would refuse gives the reason; a number with more
// decimals than the column keeps is accepted and counted as rounded.
class TCatalogueCheck {
public:
    enum TKind : quint8 { ckOther, ckText, ckInteger, ckDecimal };

    TKind Kind = ckOther;
    QString TypeText;
    int Length = 0;     // characters of a sized text; 0 when unknown or unlimited
    int Precision = 0;  // digits of a decimal; 0 when unknown
    int Scale = 0;
    qint64 Min = 0, Max = 0;  // of an integer type
    bool NotNull = false;     // a null would be refused (no default fills it)

    static TCatalogueCheck FromCatalogue(const QString& typeText, bool notNull, bool hasDefault);

    // The reason the column refuses the value as it would be written; empty when it takes it.
    // `rounded` is set when the column keeps fewer decimals than the value has.
    QString Check(const TSqlLiteral& literal, bool& rounded) const;

private:
    QString CheckNumber(const QString& text, bool& rounded) const;
};
