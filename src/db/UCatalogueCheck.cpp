/*
 * Reads what a column accepts from its catalogue type text and checks SQL literals against it.
 * FromCatalogue parses the type name and the sizes in brackets into a kind with a length, a
 * precision and scale, or an integer range. Check then acts on the kind: texts are checked by
 * length, and bare numbers go to CheckNumber, which first normalises the digits with SplitNumber.
 * An empty answer means the value is accepted; any other answer is the reason it is refused.
 */
#include "db/UCatalogueCheck.h"

#include <QRegularExpression>
#include <limits>

#include "db/USqlCreator.h"

namespace {

// An integer type name with the values it can hold. The serial types share the range of the
// integer type of the same width.
struct TIntegerType {
    const char* Name;
    qint64 Min, Max;
};

const TIntegerType IntegerTypes[] = {
    {"smallint", -32768, 32767},
    {"int2", -32768, 32767},
    {"integer", std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()},
    {"int", std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()},
    {"int4", std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()},
    {"serial", std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()},
    {"bigint", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()},
    {"int8", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()},
    {"bigserial", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()},
};

// The digits of a plain SQL number ("-0012.500", "1.5E3") with the decimal point where the
// exponent puts it: the whole part without leading zeros, the fraction without trailing ones.
bool SplitNumber(const QString& text, bool& negative, QString& whole, QString& fraction) {
    // The pattern is an optional sign, whole digits, an optional fraction and an optional
    // exponent. It also matches "-" or "." with no digits, and the next check turns those down.
    static const QRegularExpression number(
        QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?$"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0)) return false;
    negative = m.captured(1) == QLatin1String("-");
    QString digits = m.captured(2) + m.captured(3);
    // point starts after the whole digits and the exponent moves it: "1.5E3" gives digits "15" and
    // point 1 + 3 = 4.
    qsizetype point = m.capturedLength(2);
    if (m.capturedLength(4) > 0) {
        bool ok = false;
        const int shift = m.captured(4).toInt(&ok);
        // An exponent beyond ±4000 gives false, so the number is not split and its check passes
        // without a reason.
        if (!ok || shift > 4000 || shift < -4000) return false;
        point += shift;
    }
    // A point left of all digits adds leading zeros: "5E-2" has digits "5" and point -1, which
    // becomes digits "05" and point 0, so whole is "" and fraction is "05".
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    // A point past the digits adds trailing zeros: "1.5E3" becomes "1500" with whole "1500" and
    // fraction "".
    if (point > digits.size()) digits.append(QString(point - digits.size(), u'0'));
    whole = digits.left(point);
    fraction = digits.mid(point);
    // Zeros that add no digits are removed: "-0012.500" gives whole "12" and fraction "5". A value
    // of zero leaves whole empty.
    qsizetype lead = 0;
    while (lead < whole.size() && whole.at(lead) == u'0') ++lead;
    whole.remove(0, lead);
    qsizetype end = fraction.size();
    while (end > 0 && fraction.at(end - 1) == u'0') --end;
    fraction.truncate(end);
    return true;
}

}  // namespace

TCatalogueCheck TCatalogueCheck::FromCatalogue(const QString& typeText, bool notNull,
                                               bool hasDefault) {
    TCatalogueCheck check;
    check.TypeText = typeText;
    // NotNull is kept only when the column has no default.
    check.NotNull = notNull && !hasDefault;
    // 1. The type's name and its sizes in brackets.
    static const QRegularExpression shape(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z_0-9 ]*)(?:\\(\\s*(\\w+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?"));
    // The name may hold spaces, so "double precision" is one name. The first size may be a word
    // such as MAX, while the second takes only digits. With no brackets, both stay empty.
    const QRegularExpressionMatch m = shape.match(typeText);
    if (!m.hasMatch()) return check;
    // The name is trimmed and lower-cased, so "VARCHAR" and "varchar" give the same kind.
    const QString name = m.captured(1).trimmed().toLower();
    const QString first = m.captured(2);
    const QString second = m.captured(3);
    // 2. Texts with a length.
    if (name.contains(QLatin1String("char")) || name == QLatin1String("vargraphic") ||
        name == QLatin1String("graphic")) {
        // Any name that contains "char" counts as text, for example varchar, nvarchar, nchar or
        // char.
        check.Kind = ckText;
        check.Length = first.toInt();  // "MAX" and no length leave it unlimited
        return check;
    }
    // 3. Decimals with their precision and scale.
    if (name == QLatin1String("decimal") || name == QLatin1String("numeric") ||
        name == QLatin1String("dec")) {
        check.Kind = ckDecimal;
        // toInt gives 0 for a missing size, so a decimal with no precision is never checked for
        // range, and a missing scale counts as 0.
        check.Precision = first.toInt();
        check.Scale = second.toInt();
        return check;
    }
    // 4. Integers and their range.
    for (const TIntegerType& type : IntegerTypes) {
        // Only an exact name counts, so any name not in the table stays ckOther and is not
        // checked.
        if (name != QLatin1String(type.Name)) continue;
        check.Kind = ckInteger;
        check.Min = type.Min;
        check.Max = type.Max;
        return check;
    }
    return check;
}

QString TCatalogueCheck::Check(const TSqlLiteral& literal, bool& rounded) const {
    rounded = false;
    const bool isNull = literal.Form == TSqlLiteral::fmNull;
    // 1. A null where the column takes none.
    if (isNull)
        return NotNull ? QStringLiteral("is empty, and the column does not take nulls") : QString();
    // 2. By the column's kind.
    switch (Kind) {
        case ckText: {
            // A length of 0 means the limit is unknown or there is none, so any text passes.
            if (Length <= 0) return QString();
            const qsizetype length = literal.ParamText().size();
            if (length <= Length) return QString();
            return QStringLiteral("is %1 characters long, the column %2 takes %3")
                .arg(length)
                .arg(TypeText)
                .arg(Length);
        }
        case ckInteger:
        case ckDecimal:
            // Only bare literals are checked as numbers. Literals of any other form are accepted
            // here.
            if (literal.Form != TSqlLiteral::fmBare) return QString();
            return CheckNumber(literal.ParamText(), rounded);
        case ckOther:
            break;
    }
    return QString();
}

QString TCatalogueCheck::CheckNumber(const QString& text, bool& rounded) const {
    bool negative = false;
    QString whole, fraction;
    if (!SplitNumber(text, negative, whole, fraction)) return QString();
    // For an integer, any fraction digit counts as rounding: "3.50" trims to fraction "5". For a
    // decimal, only more fraction digits than the scale count: "1.250" in decimal(12,2) trims to
    // "25" and is not rounded. Rounding alone never refuses a value.
    rounded = Kind == ckInteger ? !fraction.isEmpty() : fraction.size() > Scale;
    if (Kind == ckDecimal) {
        // 1. The whole part has precision minus scale digits.
        if (Precision <= 0) return QString();
        // decimal(12,2) takes 12 - 2 = 10 whole digits, so 12345678901.5, with 11 whole digits,
        // gets the reason.
        const int wholeDigits = Precision - Scale;
        if (whole.size() <= wholeDigits) return QString();
        return QStringLiteral("is out of range for %1: at most %2 digits before the decimal point")
            .arg(TypeText)
            .arg(wholeDigits);
    }
    // 2. An integer within its type's range.
    bool ok = whole.size() <= 19;
    qint64 value = 0;
    // The sign goes back on before the conversion, so the lowest qint64 value still parses. An
    // empty whole part, from zero or a pure fraction, leaves value at 0.
    if (ok && !whole.isEmpty()) value = (negative ? u'-' + whole : whole).toLongLong(&ok);
    if (ok && value >= Min && value <= Max) return QString();
    return QStringLiteral("is out of range for %1 (%2 to %3)").arg(TypeText).arg(Min).arg(Max);
}
