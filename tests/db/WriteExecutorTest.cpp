#include <gtest/gtest.h>

#include "base/UStrUtils.h"
#include "db/UPendingRows.h"
#include "db/UValuesArrayExecutor.h"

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

// The values of rows that a lost transaction takes with it come back exactly as they were
// given, from memory and from the temporary file alike: characters beyond ASCII, unpaired
// surrogates, quotes, delimiters and line breaks, empty and very long values. A row begun
// and dropped is not among them.
TEST(WriteExecutor, PendingRowsGiveBackEveryValueAsGiven) {
    const QString high(QChar(0xD83D)), low(QChar(0xDE00));
    const QStringList tricky = {"",
                                "plain",
                                "caf\u00e9 \u20ac \u00ff\u0100\u07ff\u0800\uffff",
                                "\U0001F600" + high + "x" + low + high,
                                "say \"hi\", then\r\nleave",
                                QString(70000, QChar(0x20AC)),
                                QString(300, u'a')};
    TPendingRows pending;
    QString expected;
    qint64 rows = 0;
    // Enough rows that the first ones go to the temporary file.
    for (int r = 0; r < 2000; ++r) {
        pending.BeginRow();
        const QString a = tricky.at(r % tricky.size());
        const QString b = QString::number(r) + tricky.at((r + 3) % tricky.size());
        pending.AddValue(a);
        pending.AddValue(b);
        if (r % 7 == 3) {
            pending.DropRow();
            continue;
        }
        pending.EndRow();
        ++rows;
        if (!expected.isEmpty()) expected += "\r\n";
        AppendQuotedField(expected, a, "\"", true);
        expected += ",";
        AppendQuotedField(expected, b, "\"", true);
    }
    // A row begun last and not ended is not one of them either.
    pending.BeginRow();
    pending.AddValue(u"half");
    EXPECT_EQ(pending.Count(), rows);
    const QString lines = pending.Take();
    EXPECT_TRUE(lines == expected) << "lengths " << lines.size() << " and " << expected.size();
    EXPECT_EQ(pending.Count(), 0);
    EXPECT_EQ(pending.Take(), QString());
}
