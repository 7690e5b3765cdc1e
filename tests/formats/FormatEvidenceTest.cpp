#include <gtest/gtest.h>

#include "db/db2/UDB2DateFormatParser.h"
#include "formats/UFormatEvidence.h"

namespace {
TSampleRows Column(const QStringList& values) {
    TSampleRows rows;
    for (const QString& value : values) rows << QStringList{value};
    return rows;
}
}  // namespace

// Day and month can only be told apart by a value that has one of them above 12; a named
// month or a format without both is never in doubt.
TEST(FormatEvidence, DayAndMonthWarningOnlyWhenNoValueDecides) {
    TDB2DateFormatParser parser;
    const struct {
        QStringList Values;
        const char* Format;
        bool Warned;
    } cases[] = {
        {{"01/02/2024", "05/06/2024"}, "DD/MM/YYYY", true},
        {{"01/02/2024", "13/02/2024", "05/06/2024"}, "DD/MM/YYYY", false},
        {{"01/02/2024", "N/A", ""}, "DD/MM/YYYY", true},  // null texts are not samples
        {{"2024-01-02"}, "YYYY-MM-DD", false},            // no YYYY-DD-MM to take it for
        {{"02 Jan 2024"}, "DD MON YYYY", false},
        {{"02/01/2024"}, "MM/DD/YYYY", true},
        {{"12/31/2024"}, "MM/DD/YYYY", false},
    };
    for (const auto& c : cases) {
        const TFormatEvidence evidence =
            TFormatEvidence::OfDates(parser, Column(c.Values), 0, QLatin1String(c.Format));
        EXPECT_EQ(!evidence.Warning.isEmpty(), c.Warned) << c.Values.join(u' ').toStdString();
    }
}

TEST(FormatEvidence, CountsTheSamplesTheFormatReadsAndNamesTheOthers) {
    TDB2DateFormatParser parser;
    const TFormatEvidence evidence = TFormatEvidence::OfDates(
        parser, Column({"13/02/2024", "2024-02-13", "14/02/2024", "", "null"}), 0, "DD/MM/YYYY");
    EXPECT_EQ(evidence.Sampled, 3);
    EXPECT_EQ(evidence.Matched, 2);
    EXPECT_EQ(evidence.Others, QStringList({"YYYY-MM-DD"}));
    EXPECT_EQ(evidence.Text(), "2 of 3 sample values match DD/MM/YYYY; also seen: YYYY-MM-DD.");
}

TEST(FormatEvidence, DecimalSeparatorAmbiguousOnlyWhenEveryValueIsLikeOneThousand) {
    EXPECT_FALSE(TFormatEvidence::OfNumbers(Column({"1,234", "-2.500"}), 0).Warning.isEmpty());
    EXPECT_TRUE(TFormatEvidence::OfNumbers(Column({"1,234", "1,5"}), 0).Warning.isEmpty());
    EXPECT_TRUE(TFormatEvidence::OfNumbers(Column({"1,234", "12,345.67"}), 0).Warning.isEmpty());
    EXPECT_TRUE(TFormatEvidence::OfNumbers(Column({}), 0).Warning.isEmpty());
}
