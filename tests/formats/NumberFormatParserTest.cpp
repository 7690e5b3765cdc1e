#include <gtest/gtest.h>

#include "FormatsTestUtil.h"
#include "UException.h"
#include "UNumberFormatParser.h"

namespace {

QString S(const char16_t* text) {
    return QString::fromUtf16(text);
}

// A value, its notation and its SQL and DB texts on a decimal-point system and on a
// decimal-comma system (nullptr: the conversion raises).
struct TNumberCase {
    const char16_t* Value;
    TNumberFormat PointFormat;
    const char16_t* PointSql;
    const char16_t* PointDb;
    TNumberFormat CommaFormat;
    const char16_t* CommaSql;
    const char16_t* CommaDb;
};

const TNumberCase Cases[] = {
    {u"1,5", nfNethedland, u"1.5", u"1.5", nfNethedland, u"1.5", u"1,5"},
    {u"1.234,56", nfNethedland, u"1234.56", u"1234.56", nfNethedland, u"1234.56", u"1.234,56"},
    {u"12,50-", nfNethedland, u"-12.50", u"-12.50", nfNethedland, u"-12.50", u"-12,50"},
    {u"42-", nfNethedland, u"-42", u"-42", nfNethedland, u"-42", u"-42"},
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
    // Text that is no number never becomes part of SQL text; as a parameter it goes to
    // the database's own number reader.
    {u"abc", nfNormal, nullptr, u"abc", nfNormal, nullptr, u"abc"},
    {u"1); drop table t", nfNormal, nullptr, u"1); drop table t", nfNormal, nullptr,
     u"1); drop table t"},
};

void Check(const TNumberFormatParser& parser, const TNumberCase& c, bool comma) {
    const QString value = S(c.Value);
    const TNumberFormat format = parser.DetectNumberFormat(value);
    EXPECT_EQ(NumberFormatName(format), NumberFormatName(comma ? c.CommaFormat : c.PointFormat))
        << qPrintable(value);
    for (const char* mode : {"SQL", "DB"}) {
        const bool sql = mode[0] == 'S';
        const char16_t* expected =
            comma ? (sql ? c.CommaSql : c.CommaDb) : (sql ? c.PointSql : c.PointDb);
        if (!expected) {
            EXPECT_THROW(parser.ConvertNumber(value, format, QString::fromLatin1(mode)), Exception)
                << mode << ' ' << qPrintable(value);
            continue;
        }
        EXPECT_EQ(parser.ConvertNumber(value, format, QString::fromLatin1(mode)), S(expected))
            << mode << ' ' << qPrintable(value);
    }
}

TEST(NumberFormatParserTest, DecimalPointSystem) {
    TNumberFormatParser parser{QLocale(QStringLiteral("en_US"))};
    ASSERT_EQ(parser.DecimalSeparator(), QChar(u'.'));
    for (const TNumberCase& c : Cases) Check(parser, c, false);
}

TEST(NumberFormatParserTest, DecimalCommaSystem) {
    TNumberFormatParser parser{QLocale(QStringLiteral("de_DE"))};
    ASSERT_EQ(parser.DecimalSeparator(), QChar(u','));
    for (const TNumberCase& c : Cases) Check(parser, c, true);
}

TEST(NumberFormatParserTest, MessagesAndNames) {
    TNumberFormatParser parser{QChar(u'.')};
    try {
        parser.ConvertNumber(QStringLiteral("x1"), nfNormal, QStringLiteral("SQL"));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'x1' is not a valid number"));
    }
    try {
        parser.ConvertNumber(QStringLiteral("1FFFFFFFFFFFFFFFF"), nfHex, QStringLiteral("DB"));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'1FFFFFFFFFFFFFFFF' is not a valid integer value"));
    }
    EXPECT_EQ(NumberFormatName(nfUndefined), QStringLiteral("nfUndefined"));
    EXPECT_EQ(NumberFormatName(nfNethedland), QStringLiteral("nfNethedland"));
    EXPECT_EQ(int(nfNormal), 7);
    for (const char16_t* literal : {u"1", u"-1.5", u"+.5", u"5.", u"1e5", u"1.5E-3"})
        EXPECT_TRUE(TNumberFormatParser::IsSqlNumber(literal)) << qPrintable(S(literal));
    for (const char16_t* other : {u"", u".", u"-", u"1e", u"1 2", u"0x10", u"1,5", u"inf"})
        EXPECT_FALSE(TNumberFormatParser::IsSqlNumber(other)) << qPrintable(S(other));
}

}  // namespace
