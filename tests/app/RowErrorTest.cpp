#include <gtest/gtest.h>

#include "base/URowError.h"

// A rejected row as the user reads it: line, column, value and the reason, without the
// program's own bookkeeping lines, and a line named once.
TEST(RowError, DescribeSaysLineColumnValueAndReasonOnce) {
    const struct {
        qint64 LineNo;
        int Column;
        const char* Field;
        const char* Value;
        const char* Message;
        const char* Expected;
    } cases[] = {
        {22, 2, "qty", "x1", "TOneByOneExecutor.SetValue qty\n'x1' is not a valid number",
         "Line 22, column 3 \"qty\", value \"x1\": 'x1' is not a valid number"},
        {7, -1, "", "", "The record at line 7 holds 4 values, the file has 3 columns",
         "The record at line 7 holds 4 values, the file has 3 columns"},
        {9, -1, "", "", "duplicate key", "Line 9: duplicate key"},
        {0, -1, "", "", "refused", "Record 5: refused"},
    };
    for (const auto& c : cases) {
        TRowError error;
        error.RecordNo = 5;
        error.LineNo = c.LineNo;
        error.ColumnIndex = c.Column;
        error.FieldName = QString::fromUtf8(c.Field);
        error.Value = QString::fromUtf8(c.Value);
        error.Message = QString::fromUtf8(c.Message);
        EXPECT_EQ(error.Describe(), QString::fromUtf8(c.Expected)) << c.Message;
    }
}
