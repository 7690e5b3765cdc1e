#include <gtest/gtest.h>

#include "FormatsTestUtil.h"
#include "UDB2DateFormatParser.h"
#include "UDateFormatMatcher.h"

namespace {

const TSampleRows DateSamples = {{QStringLiteral("1"), QStringLiteral("2014-01-02")},
                                 {QStringLiteral("2"), QStringLiteral("2014-01-03")}};

TEST(DateFormatMatcherTest, PlainMatcherSuggestsNothingButOffersTheCatalogue) {
    TDB2DateFormatParser parser;
    TDateFormatMatcher matcher(&parser);
    EXPECT_EQ(matcher.MatchFormat(QStringLiteral("D"), 1, DateSamples), QString());
    EXPECT_EQ(matcher.SuggestFormat(1, DateSamples), QStringLiteral("YYYY-MM-DD"));
    EXPECT_EQ(matcher.Formats(), parser.Catalogue());

    TDateFormatMatcher without;
    EXPECT_TRUE(without.Formats().isEmpty());
    EXPECT_EQ(without.SuggestFormat(1, DateSamples), QString());
}

}  // namespace
