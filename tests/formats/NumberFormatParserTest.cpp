/*
 * Tests how TNumberFormatParser recognises the notation of a number text and converts it in "SQL"
 * mode, which always writes a decimal point, and in "DB" mode, which writes the system's decimal
 * separator. The tests run under a decimal-point locale and a decimal-comma locale. Cases pairs a
 * raw value with the format DetectNumberFormat should find and the texts it should convert to.
 * ColumnCases gives the format up front, as for a column whose notation is already fixed. A
 * refused value must raise Exception. The last test pins messages, format names and the
 * IsSqlNumber check.
 */
#include <gtest/gtest.h>

#include "base/UException.h"
#include "formats/UNumberFormatParser.h"

namespace {

// Used only on non-null pointers; expected texts that are nullptr are checked for before
// conversion.
QString S(const char16_t* text) {
    return QString::fromUtf16(text);
}

// A value, its notation and its SQL and DB texts on a decimal-point system and on a
// decimal-comma system (nullptr: the conversion raises).
struct TNumberCase {
    const char16_t* Value;
    // The format detected when the system writes a decimal point; the Comma fields hold the same
    // data for a system that writes a decimal comma.
    TNumberFormat PointFormat;
    const char16_t* PointSql;
    const char16_t* PointDb;
    TNumberFormat CommaFormat;
    const char16_t* CommaSql;
    const char16_t* CommaDb;
};

// "1,234" shows why a case needs two systems: on the point system it is detected as nfNormal and
// gives "1234", while on the comma system it is nfNethedland and gives "1.234" for SQL and "1,234"
// for DB. "1E5" is read as hex, 1×256 + 14×16 + 5 = 485. Sixteen F digits give the largest
// unsigned 64-bit value, and a seventeenth digit makes the conversion raise.
const TNumberCase Cases[] = {
    {u"1,5", nfNethedland, u"1.5", u"1.5", nfNethedland, u"1.5", u"1,5"},
    {u"1.234,56", nfNethedland, u"1234.56", u"1234.56", nfNethedland, u"1234.56", u"1234,56"},
    {u"12,50-", nfNethedland, u"-12.50", u"-12.50", nfNethedland, u"-12.50", u"-12,50"},
    // A trailing minus does not make the point a thousands separator.
    {u"12.50-", nfNormal, u"-12.50", u"-12.50", nfNormal, u"-12.50", u"-12,50"},
    {u"42-", nfNormal, u"-42", u"-42", nfNormal, u"-42", u"-42"},
    {u"1,234", nfNormal, u"1234", u"1234", nfNethedland, u"1.234", u"1,234"},
    {u"0,123", nfNethedland, u"0.123", u"0.123", nfNethedland, u"0.123", u"0,123"},
    {u"1,234,567", nfNormal, u"1234567", u"1234567", nfNormal, u"1234567", u"1234567"},
    // A "." after the comma: the comma groups thousands.
    {u"1,234.56", nfNormal, u"1234.56", u"1234.56", nfNormal, u"1234.56", u"1234,56"},
    {u"3.75", nfNormal, u"3.75", u"3.75", nfNormal, u"3.75", u"3,75"},
    {u"-42", nfNormal, u"-42", u"-42", nfNormal, u"-42", u"-42"},
    {u"\"12.5\"", nfNormal, u"12.5", u"12.5", nfNormal, u"12.5", u"12,5"},
    {u"' 7 '", nfNormal, u"7", u"7", nfNormal, u"7", u"7"},
    {u"Yes", nfBoolean, u"1", u"1", nfBoolean, u"1", u"1"},
    {u" true ", nfBoolean, u"1", u"1", nfBoolean, u"1", u"1"},
    {u"N", nfBoolean, u"0", u"0", nfBoolean, u"0", u"0"},
    {u"否", nfBoolean, u"0", u"0", nfBoolean, u"0", u"0"},
    {u"是", nfBoolean, u"1", u"1", nfBoolean, u"1", u"1"},
    {u"1F", nfHex, u"31", u"31", nfHex, u"31", u"31"},
    {u"1E5", nfHex, u"485", u"485", nfHex, u"485", u"485"},
    {u"FFFFFFFFFFFFFFFF", nfHex, u"18446744073709551615", u"18446744073709551615", nfHex,
     u"18446744073709551615", u"18446744073709551615"},
    {u"1FFFFFFFFFFFFFFFF", nfHex, nullptr, nullptr, nfHex, nullptr, nullptr},
    {u"$12.50", nfDollar, u"12.50", u"12.50", nfDollar, u"12.50", u"12,50"},
    {u"US$12", nfDollar, u"12", u"12", nfDollar, u"12", u"12"},
    {u"$1,234.50", nfDollar, u"1234.50", u"1234.50", nfDollar, u"1234.50", u"1234,50"},
    {u"NumberLong(123)", nfNumberLong, u"123", u"123", nfNumberLong, u"123", u"123"},
    {u"NumberLong(\"123\")", nfNumberLong, u"123", u"123", nfNumberLong, u"123", u"123"},
    {u"NumberInt(7)", nfNumberInt, u"7", u"7", nfNumberInt, u"7", u"7"},
    // Text that is no number is refused in both modes: it never becomes part of SQL text,
    // and never reaches the database as something else.
    {u"abc", nfNormal, nullptr, nullptr, nfNormal, nullptr, nullptr},
    {u"1); drop table t", nfNormal, nullptr, nullptr, nfNormal, nullptr, nullptr},
};

// A value of a column whose notation an earlier value fixed: converted only when it is
// well formed in that notation (nullptr: refused), never read as a different number.
struct TColumnCase {
    TNumberFormat Format;
    const char16_t* Value;
    const char16_t* Sql;  // the DB text is the same with the system's decimal separator
};

// A fixed format checks the shape strictly. "89,90" under nfNormal is refused because a comma must
// be followed by exactly three digits. "1.500" under nfNethedland gives 1500. Hex accepts only
// upper-case digits, so "1f" is refused.
const TColumnCase ColumnCases[] = {
    // Hexadecimal columns take hexadecimal digits only.
    {nfHex, u"0A", u"10"},
    {nfHex, u"12", u"18"},
    {nfHex, u"12.5", nullptr},
    {nfHex, u"-3", nullptr},
    {nfHex, u"1f", nullptr},
    {nfHex, u"", nullptr},
    // Decimal point, commas between thousands.
    {nfNormal, u"89,90", nullptr},
    {nfNormal, u"1.234,50", nullptr},
    {nfNormal, u"1,234.50", u"1234.50"},
    {nfNormal, u"12,345,678", u"12345678"},
    {nfNormal, u"1,2345", nullptr},
    {nfNormal, u"12,34,567", nullptr},
    {nfNormal, u"0,123", nullptr},
    {nfNormal, u",123", nullptr},
    {nfNormal, u"1,234,", nullptr},
    {nfNormal, u"1.2.3", nullptr},
    {nfNormal, u"12.50-", u"-12.50"},
    {nfNormal, u"-12.50-", nullptr},
    {nfNormal, u"+5", u"5"},
    {nfNormal, u".5", u"0.5"},
    {nfNormal, u"-.5", u"-0.5"},
    {nfNormal, u"5.", u"5"},
    {nfNormal, u"1.5e-3", u"1.5E-3"},
    {nfNormal, u"1,234e5", nullptr},
    {nfNormal, u"1 234", nullptr},
    {nfNormal, u"-", nullptr},
    // Decimal comma, points between thousands.
    {nfNethedland, u"3.75", nullptr},
    {nfNethedland, u"12.50-", nullptr},
    {nfNethedland, u"1.500", u"1500"},
    {nfNethedland, u"1.234,50-", u"-1234.50"},
    {nfNethedland, u"-1.234,50", u"-1234.50"},
    {nfNethedland, u"1,234.50", nullptr},
    {nfNethedland, u"1,2,3", nullptr},
    {nfNethedland, u"1e5", nullptr},
    {nfNethedland, u"15", u"15"},
    // Yes/no words, and plain integers as themselves.
    {nfBoolean, u"no", u"0"},
    {nfBoolean, u"1", u"1"},
    {nfBoolean, u"maybe", nullptr},
    {nfBoolean, u"1.5", nullptr},
    // Dollar amounts: a minus before or after the sign, plain decimals as themselves.
    {nfDollar, u"-$5.00", u"-5.00"},
    {nfDollar, u"$-5.00", u"-5.00"},
    {nfDollar, u"-$-5", nullptr},
    {nfDollar, u"$1,23", nullptr},
    {nfDollar, u"EUR$5", nullptr},
    {nfDollar, u"7.5", u"7.5"},
    // Wrapped integers.
    {nfNumberInt, u"NumberInt(-7)", u"-7"},
    {nfNumberInt, u"8", u"8"},
    {nfNumberLong, u"NumberLong(12x)", nullptr},
    {nfNumberLong, u"NumberLong(1.5)", nullptr},
};

void Check(const TNumberFormatParser& parser, const TNumberCase& c, bool comma) {
    const QString value = S(c.Value);
    // The detected format is passed on unchanged to ConvertNumber below, so a wrong detection
    // shows up as both a name mismatch and a conversion mismatch.
    const TNumberFormat format = parser.DetectNumberFormat(value);
    // Formats are compared by name so that a failure prints readable names instead of enum
    // numbers.
    EXPECT_EQ(NumberFormatName(format), NumberFormatName(comma ? c.CommaFormat : c.PointFormat))
        << qPrintable(value);
    for (const char* mode : {"SQL", "DB"}) {
        const bool sql = mode[0] == 'S';
        const char16_t* expected =
            comma ? (sql ? c.CommaSql : c.CommaDb) : (sql ? c.PointSql : c.PointDb);
        // A null expectation means both modes must raise Exception; the continue skips the text
        // comparison.
        if (!expected) {
            EXPECT_THROW(parser.ConvertNumber(value, format, QString::fromLatin1(mode)), Exception)
                << mode << ' ' << qPrintable(value);
            continue;
        }
        EXPECT_EQ(parser.ConvertNumber(value, format, QString::fromLatin1(mode)), S(expected))
            << mode << ' ' << qPrintable(value);
    }
}

void CheckColumn(const TNumberFormatParser& parser, const TColumnCase& c) {
    const QString value = S(c.Value);
    for (const char* mode : {"SQL", "DB"}) {
        // A refusal must be an Exception whose message opens with the quoted value and "is not a
        // valid number"; a conversion that returns marks the test failed.
        if (!c.Sql) {
            try {
                parser.ConvertNumber(value, c.Format, QString::fromLatin1(mode));
                ADD_FAILURE() << mode << ' ' << NumberFormatName(c.Format).toStdString() << ' '
                              << qPrintable(value) << " was converted";
            } catch (const Exception& e) {
                EXPECT_TRUE(e.Message().startsWith(u'\'' + value + "' is not a valid number"))
                    << qPrintable(e.Message());
            }
            continue;
        }
        QString expected = S(c.Sql);
        // The DB text comes from the SQL text with the point replaced by the system's separator,
        // so on the comma system "1234.50" becomes "1234,50" and "1.5E-3" becomes "1,5E-3".
        if (mode[0] == 'D') expected.replace(u'.', parser.DecimalSeparator());
        EXPECT_EQ(parser.ConvertNumber(value, c.Format, QString::fromLatin1(mode)), expected)
            << mode << ' ' << NumberFormatName(c.Format).toStdString() << ' ' << qPrintable(value);
    }
}

// Every case on a system that writes the decimal point and on one that writes the comma.
TEST(NumberFormatParserTest, DetectsAndConvertsOnBothDecimalSeparators) {
    for (const char* locale : {"en_US", "de_DE"}) {
        const TNumberFormatParser parser{QLocale(QLatin1String(locale))};
        const bool comma = parser.DecimalSeparator() == u',';
        // Stops the test if the system's locale data does not give "," for de_DE and "." for
        // en_US, since every expectation depends on that.
        ASSERT_EQ(comma, locale[0] == 'd');
        for (const TNumberCase& c : Cases) Check(parser, c, comma);
        for (const TColumnCase& c : ColumnCases) CheckColumn(parser, c);
    }
}

TEST(NumberFormatParserTest, MessagesAndNames) {
    // This parser is built from a separator character rather than from a locale.
    TNumberFormatParser parser{QChar(u'.')};
    try {
        parser.ConvertNumber(QStringLiteral("12.5"), nfHex, QStringLiteral("SQL"));
        ADD_FAILURE();
    } catch (const Exception& e) {
        // For a hex column, the message also says which digits the column accepts.
        EXPECT_EQ(e.Message(), QStringLiteral("'12.5' is not a valid number: the column's numbers "
                                              "are written in hexadecimal digits (0-9, A-F)"));
    }
    try {
        parser.ConvertNumber(QStringLiteral("1FFFFFFFFFFFFFFFF"), nfHex, QStringLiteral("DB"));
        ADD_FAILURE();
    } catch (const Exception& e) {
        // A hex value too large for 64 bits gets a different message, one about integer values.
        EXPECT_EQ(e.Message(), QStringLiteral("'1FFFFFFFFFFFFFFFF' is not a valid integer value"));
    }
    EXPECT_EQ(NumberFormatName(nfUndefined), QStringLiteral("nfUndefined"));
    EXPECT_EQ(NumberFormatName(nfNethedland), QStringLiteral("nfNethedland"));
    // Pins the enum's number for nfNormal, so reordering the enumerators fails here.
    EXPECT_EQ(int(nfNormal), 7);
    // Accepted: an optional sign, a point at either end, and an exponent. Rejected: empty text, a
    // lone point or sign, an exponent with no digits, blanks, a hex prefix, a comma and "inf".
    for (const char16_t* literal : {u"1", u"-1.5", u"+.5", u"5.", u"1e5", u"1.5E-3"})
        EXPECT_TRUE(TNumberFormatParser::IsSqlNumber(literal)) << qPrintable(S(literal));
    for (const char16_t* other : {u"", u".", u"-", u"1e", u"1 2", u"0x10", u"1,5", u"inf"})
        EXPECT_FALSE(TNumberFormatParser::IsSqlNumber(other)) << qPrintable(S(other));
}

}  // namespace
