#include "UNumberFormatParser.h"

#include "UDateFormatTable.h"
#include "UException.h"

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

// The text with every `drop` left out and every `from` written as `to`, in one pass and
// one allocation (drop and from may be 0 for none).
QString Rewrite(QStringView text, char16_t drop, char16_t from, char16_t to,
                bool minusFirst = false) {
    QString result(text.size() + (minusFirst ? 1 : 0), Qt::Uninitialized);
    QChar* out = result.data();
    if (minusFirst) *out++ = u'-';
    for (QChar c : text) {
        if (c == drop) continue;
        *out++ = c == from ? QChar(to) : c;
    }
    result.truncate(out - result.constData());
    return result;
}

// One level of single quotes, then of double quotes, then blanks at both ends; the
// value itself when none of them is there.
QString Unquoted(const QString& value) {
    QString single, dbl;
    QStringView v = DateText::Dequoted(value, u'\'', single);
    v = DateText::Dequoted(v, u'"', dbl);
    v = Trimmed(v);
    if (v.data() == value.constData() && v.size() == value.size()) return value;
    return v.toString();
}

// The text after the first occurrence of what; empty when it does not occur.
QString After(const QString& text, QStringView what) {
    const qsizetype at = text.indexOf(what);
    return at < 0 ? QString() : text.mid(at + what.size());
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
    // 1. Decimal comma: a trailing minus, or a single comma that is no thousands separator.
    //    A comma followed by exactly three characters groups thousands unless the number
    //    starts with 0 or the system writes the decimal comma; a "." after the comma
    //    ("1,234.56") shows that the comma groups thousands.
    if (value.endsWith(u'-')) return nfNethedland;
    const qsizetype comma = value.indexOf(u',');
    if (comma >= 0) {
        const QStringView before = QStringView(value).left(comma);
        const QStringView after = QStringView(value).mid(comma + 1);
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

QString TNumberFormatParser::CommaDecimal(const QString& value) const {
    // A trailing minus moves to the front; "." groups thousands and "," is the decimal
    // separator.
    if (value.endsWith(u'-'))
        return Rewrite(QStringView(value).left(value.indexOf(u'-')), u'.', u',', u'.', true);
    return Rewrite(value, u'.', u',', u'.');
}

QString TNumberFormatParser::PlainNumber(const QString& value, bool sqlMode) const {
    // A number written with "." as decimal point and "," between thousands.
    if (!sqlMode && FDecimalSeparator == u',') {
        if (!value.contains(u',') && !value.contains(u'.')) return value;
        return Rewrite(value, u',', u'.', u',');
    }
    if (!value.contains(u',')) return value;
    return Rewrite(value, u',', 0, 0);
}

QString TNumberFormatParser::HexToDecimal(const QString& value) const {
    quint64 n = 0;
    int digits = 0;
    for (QChar c : value) {
        const int d = c.unicode() <= u'9' ? c.unicode() - u'0' : c.unicode() - u'A' + 10;
        if (n == 0 && d == 0) continue;  // leading zeros
        if (++digits > 16)
            throw Exception(QStringLiteral("'") + value +
                            QStringLiteral("' is not a valid integer value"));
        n = n * 16 + quint64(d);
    }
    return QString::number(n);
}

QString TNumberFormatParser::ConvertNumber(const QString& value, TNumberFormat format,
                                           const QString& mode) const {
    return ConvertNumber(value, format,
                         mode.compare(QLatin1String("DB"), Qt::CaseInsensitive) != 0);
}

QString TNumberFormatParser::ConvertNumber(const QString& value, TNumberFormat format,
                                           bool sqlMode) const {
    // 1. The notation's own rewriting.
    QString result;
    switch (format) {
        case nfNethedland:
            if (sqlMode || FDecimalSeparator != u',')
                result = CommaDecimal(value);
            else if (value.endsWith(u'-'))
                // The system reads the decimal comma itself, but not a trailing minus.
                result = u'-' + value.left(value.indexOf(u'-'));
            else
                result = value;
            break;
        case nfBoolean: {
            bool isTrue = false;
            IsBooleanWord(Trimmed(value), &isTrue);
            result = isTrue ? QStringLiteral("1") : QStringLiteral("0");
            break;
        }
        case nfHex:
            result = HexToDecimal(value);
            break;
        case nfDollar:
            // An amount in dollars is written like a plain number after the sign.
            result = PlainNumber(After(value, u"$"), sqlMode);
            break;
        case nfNumberInt:
        case nfNumberLong:
            result = After(value, format == nfNumberInt ? QStringView(u"NumberInt(")
                                                        : QStringView(u"NumberLong("));
            if (result.endsWith(u')')) result.chop(1);
            break;
        default:
            result = PlainNumber(value, sqlMode);
            break;
    }
    // 2. Parameter text uses the system's decimal separator.
    if (!sqlMode && FDecimalSeparator != u' ' && FDecimalSeparator != u',' &&
        FDecimalSeparator != u'.' && result.contains(u'.'))
        result.replace(u'.', FDecimalSeparator);
    // 3. One level of quotes, and blanks.
    result = Unquoted(result);
    if (sqlMode && !IsSqlNumber(result))
        throw Exception(QStringLiteral("'") + value + QStringLiteral("' is not a valid number"));
    return result;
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
