/*
 * Checks the string helpers: Split trims blanks around the whole text but keeps blanks inside
 * parts and empty parts, and TextBefore and TextAfter give empty text when the separator is
 * absent.
 */
#include <gtest/gtest.h>

#include "base/UStrUtils.h"

TEST(StrUtils, SplitKeepsEmptyPartsAndInnerBlanks) {
    const struct {
        const char* Text;
        QStringList Parts;
    } cases[] = {
        {"", {""}},
        {"a|b", {"a", "b"}},
        {"a|", {"a", ""}},
        {"  a | b  ", {"a ", " b"}},
        {"|", {"", ""}},
        {"2|1|3", {"2", "1", "3"}},
    };
    // An empty text splits into one empty part, not an empty list, and a lone separator gives two
    // empty parts.
    for (const auto& c : cases) EXPECT_EQ(Split(c.Text, "|"), c.Parts) << c.Text;
}

TEST(StrUtils, TextBeforeAndAfterAreEmptyWithoutTheSeparator) {
    EXPECT_EQ(TextBefore("TxtSetToTable", "To"), "TxtSet");
    EXPECT_EQ(TextAfter("TxtSetToTable", "To"), "Table");
    EXPECT_EQ(TextBefore("abc", "x"), "");
    EXPECT_EQ(TextAfter("abc", "x"), "");
    EXPECT_EQ(TextAfter("a=", "="), "");
}
