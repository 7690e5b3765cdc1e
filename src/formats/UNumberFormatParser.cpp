#include "formats/UNumberFormatParser.h"

#include "base/UException.h"
#include "formats/UDateFormatTable.h"

namespace {
QStringView Trimmed(QStringView text) {
    return DateText::Trimmed(text);
}

bool IsBooleanWord(QStringView trimmed, bool* isTrue) {
    // Most values are numbers: they are turned away by their first character.
    if (trimmed.isEmpty() || trimmed.size() > 5) return false;
    const char16_t first = trimmed[0].unicode() | 0x20;
    if (first != u'y' && first != u'n' && first != u't' && first != u'f' && trimmed[0] != u'是' &&
        trimmed[0] != u'否')
        return false;
    static const char16_t* const trueWords[] = {u"true", u"y", u"yes", u"是"};
    static const char16_t* const falseWords[] = {u"false", u"n", u"no", u"否"};
    for (const char16_t* w : trueWords)
        if (trimmed.compare(QStringView(w), Qt::CaseInsensitive) == 0) {
            if (isTrue) *isTrue = true;
            return true;
        }
    for (const char16_t* w : falseWords)
        if (trimmed.compare(QStringView(w), Qt::CaseInsensitive) == 0) {
            if (isTrue) *isTrue = false;
            return true;
        }
    return false;
}

// One level of single quotes, then of double quotes, and blanks at both ends; a buffer is
// used only where a doubled quote has to be collapsed.
QStringView Unquoted(QStringView value, QString& single, QString& dbl) {
    const QStringView v = DateText::Dequoted(Trimmed(value), u'\'', single);
    return Trimmed(DateText::Dequoted(v, u'"', dbl));
}

inline bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A decimal notation: its decimal separator, the separator between thousands, and whether
// an exponent may follow the digits.
struct TDecimalNotation {
    char16_t Decimal;
    char16_t Group;
    bool Exponent;
};

constexpr TDecimalNotation PointNotation{u'.', u',', true};   // 1,234.50
constexpr TDecimalNotation CommaNotation{u',', u'.', false};  // 1.234,50

// Reads text as a number well formed in the notation and writes it plainly into out: an
// optional minus, the digits without separators, "." and the fraction digits, "E" and the
// exponent. Well formed:
// 1. one sign: a leading "-" or "+", or a trailing "-";
// 2. digits, either not grouped at all, or a first group of one to three digits that does
//    not start with 0 followed by groups of exactly three, each after a group separator;
// 3. at most one decimal separator, after every group separator, with digits on at least
//    one side of it;
// 4. an exponent only where the notation has one and the digits are not grouped.
bool ReadDecimal(QStringView text, const TDecimalNotation& notation, QString& out) {
    qsizetype i = 0, end = text.size();
    bool negative = false;
    // 1.
    if (end > 0 && text[end - 1] == u'-') {
        negative = true;
        --end;
    }
    if (i < end && (text[i] == u'-' || text[i] == u'+')) {
        if (negative) return false;
        negative = text[i] == u'-';
        ++i;
    }
    out.clear();
    out.reserve(end - i + 3);
    if (negative) out += u'-';
    // 2.
    qsizetype intDigits = 0, groupDigits = 0;
    bool grouped = false, leadingZero = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (IsDigit(c)) {
            if (intDigits++ == 0) leadingZero = c == u'0';
            ++groupDigits;
            out += c;
        } else if (c == notation.Group) {
            if (grouped ? groupDigits != 3 : (groupDigits > 3 || groupDigits == 0 || leadingZero))
                return false;
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
    }
    if (grouped && groupDigits != 3) return false;
    // 3.
    qsizetype fractionDigits = 0;
    if (i < end && text[i] == notation.Decimal) {
        ++i;
        const qsizetype point = out.size();
        out += u'.';
        for (; i < end && IsDigit(text[i]); ++i, ++fractionDigits) out += text[i];
        if (fractionDigits == 0) out.truncate(point);
    }
    if (intDigits + fractionDigits == 0) return false;
    if (intDigits == 0) out.insert(negative ? 1 : 0, u'0');
    // 4.
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        if (!notation.Exponent || grouped) return false;
        out += u'E';
        if (++i < end && (text[i] == u'-' || text[i] == u'+')) {
            if (text[i] == u'-') out += u'-';
            ++i;
        }
        qsizetype exponentDigits = 0;
        for (; i < end && IsDigit(text[i]); ++i, ++exponentDigits) out += text[i];
        if (exponentDigits == 0) return false;
    }
    return i == end;
}

// An integer without separators: an optional sign and digits.
bool ReadInteger(QStringView text, QString& out) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    if (i == text.size()) return false;
    for (qsizetype k = i; k < text.size(); ++k)
        if (!IsDigit(text[k])) return false;
    out = text[0] == u'+' ? text.mid(1).toString() : text.toString();
    return true;
}

// The text between "<name>(" and a final ")", one level of double quotes removed.
bool ReadWrapped(QStringView text, QStringView name, QString& out) {
    if (!text.startsWith(name) || text.size() < name.size() + 2 || text[name.size()] != u'(' ||
        !text.endsWith(u')'))
        return false;
    QString buffer;
    const QStringView inner = Trimmed(DateText::Dequoted(
        Trimmed(text.mid(name.size() + 1, text.size() - name.size() - 2)), u'"', buffer));
    return ReadInteger(inner, out);
}

// How a column of each notation writes its numbers, for the messages of values that do
// not follow it.
QString NotationDescription(TNumberFormat format) {
    switch (format) {
        case nfNethedland:
            return QStringLiteral("with a decimal comma and points between thousands (1.234,50)");
        case nfBoolean:
            return QStringLiteral("as yes/no words");
        case nfHex:
            return QStringLiteral("in hexadecimal digits (0-9, A-F)");
        case nfDollar:
            return QStringLiteral("as dollar amounts ($1,234.50)");
        case nfNumberInt:
            return QStringLiteral("as NumberInt(...)");
        case nfNumberLong:
            return QStringLiteral("as NumberLong(...)");
        default:
            return QStringLiteral("with a decimal point and commas between thousands (1,234.50)");
    }
}
}  // namespace

QString NumberFormatName(TNumberFormat format) {
    static const char* const names[] = {"nfUndefined", "nfNethedland", "nfBoolean",    "nfHex",
                                        "nfDollar",    "nfNumberInt",  "nfNumberLong", "nfNormal"};
    return format >= nfUndefined && format <= nfNormal ? QString::fromLatin1(names[format])
                                                       : QString::number(int(format));
}

TNumberFormatParser::TNumberFormatParser() : TNumberFormatParser(QLocale::system()) {}

TNumberFormatParser::TNumberFormatParser(QChar decimalSeparator)
    : FDecimalSeparator(decimalSeparator) {}

TNumberFormatParser::TNumberFormatParser(const QLocale& locale)
    : FDecimalSeparator(locale.decimalPoint().isEmpty() ? QChar(u'.')
                                                        : locale.decimalPoint().at(0)) {}

TNumberFormat TNumberFormatParser::DetectNumberFormat(const QString& value) const {
    // 1. Decimal comma: a single comma that is no thousands separator. A comma followed by
    //    exactly three characters groups thousands unless the number starts with 0 or the
    //    system writes the decimal comma; a "." after the comma ("1,234.56") shows that the
    //    comma groups thousands. A trailing minus says nothing about the separators: it is
    //    left out here ("12.50-" is written with a decimal point, "12,50-" with a comma).
    const QStringView number =
        value.endsWith(u'-') ? QStringView(value).chopped(1) : QStringView(value);
    const qsizetype comma = number.indexOf(u',');
    if (comma >= 0) {
        const QStringView before = number.left(comma);
        const QStringView after = number.mid(comma + 1);
        if (!after.isEmpty()) {
            if (after.size() == 3) {
                if (before == u"0" || FDecimalSeparator == u',') return nfNethedland;
            } else if (!after.contains(u',') && !after.contains(u'.')) {
                return nfNethedland;
            }
        }
    }
    const QStringView trimmed = Trimmed(value);
    // 2. Yes/no words.
    if (IsBooleanWord(trimmed, nullptr)) return nfBoolean;
    // 3. Hexadecimal digits (upper case) with at least one letter.
    if (!value.isEmpty()) {
        bool letter = false, hex = true;
        for (QChar c : value) {
            if (c >= u'A' && c <= u'F')
                letter = true;
            else if (c < u'0' || c > u'9') {
                hex = false;
                break;
            }
        }
        if (hex && letter) return nfHex;
    }
    // 4.-6. Prefixed notations.
    if (trimmed.startsWith(u'$') || trimmed.startsWith(u"US$")) return nfDollar;
    if (trimmed.startsWith(u"NumberInt")) return nfNumberInt;
    if (trimmed.startsWith(u"NumberLong")) return nfNumberLong;
    return nfNormal;
}

QString TNumberFormatParser::ConvertNumber(const QString& value, TNumberFormat format,
                                           const QString& mode) const {
    return ConvertNumber(value, format,
                         mode.compare(QLatin1String("DB"), Qt::CaseInsensitive) != 0);
}

// ConvertNumber:
// 1. One level of single quotes, then of double quotes, and the blanks around are removed.
// 2. The value is read in the column's notation, and only when it is well formed there
//    (see ReadDecimal); anything else is refused, so that no value is ever read as a
//    different number. A hexadecimal column takes hexadecimal digits only, a yes/no column
//    its words and plain integers, the wrapped notations their wrapper or a plain integer.
// 3. Parameter text ("DB") writes the decimal point as the system does.
QString TNumberFormatParser::ConvertNumber(const QString& value, TNumberFormat format,
                                           bool sqlMode) const {
    // 1.
    QString single, dbl;
    const QStringView v = Unquoted(value, single, dbl);
    // 2.
    QString result;
    bool ok = false;
    switch (format) {
        case nfNethedland:
            ok = ReadDecimal(v, CommaNotation, result);
            break;
        case nfBoolean: {
            bool isTrue = false;
            if (IsBooleanWord(v, &isTrue)) {
                result = isTrue ? QStringLiteral("1") : QStringLiteral("0");
                ok = true;
            } else {
                ok = ReadInteger(v, result);
            }
            break;
        }
        case nfHex:
            ok = HexToDecimal(value, v, result);
            break;
        case nfDollar: {
            // An amount in dollars is written like a plain number after the sign; a minus
            // may also stand before the sign.
            const qsizetype dollar = v.indexOf(u'$');
            const QStringView prefix = dollar < 0 ? QStringView() : v.left(dollar);
            const bool minus = prefix.startsWith(u'-');
            const QStringView currency = minus ? prefix.mid(1) : prefix;
            if (dollar >= 0 && (currency.isEmpty() || currency == u"US")) {
                const QStringView amount = v.mid(dollar + 1);
                ok = ReadDecimal(amount, PointNotation, result);
                if (ok && minus) {
                    if (result.startsWith(u'-') || amount.startsWith(u'+'))
                        ok = false;
                    else
                        result.prepend(u'-');
                }
            } else {
                ok = ReadDecimal(v, PointNotation, result);
            }
            break;
        }
        case nfNumberInt:
        case nfNumberLong:
            ok = ReadWrapped(
                     v,
                     format == nfNumberInt ? QStringView(u"NumberInt") : QStringView(u"NumberLong"),
                     result) ||
                 ReadInteger(v, result);
            break;
        default:
            ok = ReadDecimal(v, PointNotation, result);
            break;
    }
    if (!ok)
        throw Exception(
            QStringLiteral("'") + value +
            QStringLiteral("' is not a valid number: the column's numbers are written ") +
            NotationDescription(format == nfUndefined ? nfNormal : format));
    // 3.
    if (!sqlMode && FDecimalSeparator != u' ' && FDecimalSeparator != u'.') {
        const qsizetype point = result.indexOf(u'.');
        if (point >= 0) result[point] = FDecimalSeparator;
    }
    return result;
}

bool TNumberFormatParser::HexToDecimal(const QString& value, QStringView digits,
                                       QString& result) const {
    if (digits.isEmpty()) return false;
    quint64 n = 0;
    int significant = 0;
    for (QChar c : digits) {
        int d = 0;
        if (c >= u'0' && c <= u'9')
            d = c.unicode() - u'0';
        else if (c >= u'A' && c <= u'F')
            d = c.unicode() - u'A' + 10;
        else
            return false;
        if (n == 0 && d == 0) continue;  // leading zeros
        if (++significant > 16)
            throw Exception(QStringLiteral("'") + value +
                            QStringLiteral("' is not a valid integer value"));
        n = n * 16 + quint64(d);
    }
    result = QString::number(n);
    return true;
}

bool TNumberFormatParser::ReadBoolean(QStringView text, bool& value) {
    const QStringView t = Trimmed(text);
    if (IsBooleanWord(t, &value)) return true;
    if (!IsSqlNumber(t)) return false;
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (!ok) return false;
    value = n != 0;
    return true;
}

bool TNumberFormatParser::IsSqlNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto digitsFrom = [&](qsizetype& at) {
        const qsizetype start = at;
        while (at < n && text[at] >= u'0' && text[at] <= u'9') ++at;
        return at - start;
    };
    if (i < n && (text[i] == u'-' || text[i] == u'+')) ++i;
    qsizetype mantissa = digitsFrom(i);
    if (i < n && text[i] == u'.') {
        ++i;
        mantissa += digitsFrom(i);
    }
    if (mantissa == 0) return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'-' || text[i] == u'+')) ++i;
        if (digitsFrom(i) == 0) return false;
    }
    return i == n;
}
