#include <gtest/gtest.h>

#include "UDBWriteExecutor.h"

TEST(WriteExecutor, ErrorEntriesStopAfterFiftyWithOneNotice) {
    TValuesArrayExecutor executor;
    executor.RecordError(1, "ORA-12899: value too large for column", "insert 1");
    EXPECT_EQ(executor.ErrorList, QStringList({"At: 1, ORA-12899: value too large for column"}));
    for (int n = 2; n <= 52; ++n) executor.RecordError(n, "failed", "insert " + QString::number(n));
    ASSERT_EQ(executor.ErrorList.size(), 51);
    EXPECT_EQ(executor.ErrorList.at(49), "At: 50, failed\r\ninsert 50");
    EXPECT_EQ(executor.ErrorList.at(50), "Write Error Count>50");
    EXPECT_EQ(executor.ErrorEntryCount, 51);
}
