/*
 * Checks which date format the matchers give a column from its sample rows. TDateFormatMatcher
 * built with a TDB2DateFormatParser suggests a format from the samples but matches no named
 * column. TTableDateFormatMatcher takes both the parser and the column types from a TTableStruct
 * and answers only for date and timestamp columns.
 */
#include <gtest/gtest.h>

#include "db/UTableDateFormatMatcher.h"
#include "db/UTableStruct.h"
#include "db/db2/UDB2DateFormatParser.h"
#include "formats/UDateFormatMatcher.h"

namespace {

// Two rows, each with a label at index 0 and a date at index 1; the tests pass 1 as the column
// index.
const TSampleRows DateSamples = {{QStringLiteral("1"), QStringLiteral("2014-01-02")},
                                 {QStringLiteral("2"), QStringLiteral("2014-01-03")}};

TEST(DateFormatMatcherTest, PlainMatcherSuggestsNothingButOffersTheCatalogue) {
    TDB2DateFormatParser parser;
    TDateFormatMatcher matcher(&parser);
    // Without column types, the plain matcher gives an empty match for any column name.
    // SuggestFormat still detects the samples and answers in the parser's upper-case catalogue
    // form.
    EXPECT_EQ(matcher.MatchFormat(QStringLiteral("D"), 1, DateSamples), QString());
    EXPECT_EQ(matcher.SuggestFormat(1, DateSamples), QStringLiteral("YYYY-MM-DD"));
    EXPECT_EQ(matcher.Formats(), parser.Catalogue());

    // Built without a parser, the matcher offers no formats and suggests an empty string.
    TDateFormatMatcher without;
    EXPECT_TRUE(without.Formats().isEmpty());
    EXPECT_EQ(without.SuggestFormat(1, DateSamples), QString());
}

TEST(DateFormatMatcherTest, TableMatcherSuggestsOnlyForDateAndTimeColumns) {
    TTableStruct table;
    table.SetDBType(QStringLiteral("DB2"));
    table.FieldTypes.insert(QStringLiteral("D"), ftDate);
    table.FieldTypes.insert(QStringLiteral("TS"), ftTimeStamp);
    table.FieldTypes.insert(QStringLiteral("NAME"), ftString);
    // The matcher must use the parser the table gives for its DB type; this is asserted before the
    // checks that depend on it.
    TTableDateFormatMatcher matcher(&table);
    ASSERT_EQ(matcher.Parser(), table.DateFormatParser());
    EXPECT_EQ(matcher.MatchFormat(QStringLiteral("D"), 1, DateSamples),
              QStringLiteral("YYYY-MM-DD"));
    EXPECT_EQ(matcher.MatchFormat(QStringLiteral("TS"), 1, DateSamples),
              QStringLiteral("YYYY-MM-DD"));
    // Not a date column, whatever the samples hold; unknown columns and unmapped ones.
    EXPECT_EQ(matcher.MatchFormat(QStringLiteral("NAME"), 1, DateSamples), QString());
    EXPECT_EQ(matcher.MatchFormat(QStringLiteral("OTHER"), 1, DateSamples), QString());
    // A negative column index gives an empty result even for a date column.
    EXPECT_EQ(matcher.MatchFormat(QStringLiteral("D"), -1, DateSamples), QString());
    // Values that cannot be detected get the default format.
    const TSampleRows text = {{QStringLiteral("x"), QStringLiteral("hello")}};
    EXPECT_EQ(matcher.MatchFormat(QStringLiteral("D"), 1, text),
              QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
    // Index 1 of the offered formats holds the first table row's name in upper case.
    EXPECT_EQ(matcher.Formats().value(1), QStringLiteral("DD/MON/YYYY:HH24:MI:SS TZR"));
}

}  // namespace
