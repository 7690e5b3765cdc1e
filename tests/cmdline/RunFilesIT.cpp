// The files a run writes beside its source (the bad file and the reject log) end to end:
// on a full disk, in a folder that cannot be written, and as files a folder run never
// takes for data.
#include <gtest/gtest.h>

#include "base/UAppFolders.h"
#include "tests/cmdline/CmdLineTestSupport.h"
#include "tests/common/SmallDisk.h"

namespace {
// The orders example with rows the destination refuses ("data" the name of its source),
// session and source on a small disk of their own; the table made first, the log off that
// disk.
struct TOrdersOnSmallDisk {
    TExampleCopy Examples;
    TSmallDisk Disk{256 * 1024};
    qint64 SourceRows = 0;

    TOrdersOnSmallDisk(const QString& prefix, const QString& data) : Examples(prefix) {
        Examples.CreateTables();
        SourceRows = WriteOrdersWithRejectedRows(Examples).size() - 1;
        Examples.SetKey("orders.ldr", "SourceFile", data + ".csv");
        if (!Disk.Ready()) return;
        Disk.Write("orders.ldr", ReadFileBytes(Examples.File("orders.ldr")));
        Disk.Write(data + ".csv", ReadFileBytes(Examples.File("orders.csv")));
    }
    QString Log() const { return Examples.File("run.log"); }
    TRunResult Run() const {
        return RunTavrine(LogonArgs() + QStringList{"session=orders.ldr", "logfile=" + Log()},
                          Disk.Path());
    }
    qint64 TableRows() const {
        return TPgTestServer::Psql("select count(*) from " + Examples.Table("orders")).toLongLong();
    }
};
}  // namespace

// A full disk: the log names each file that lacks rows (the bad file, the reject log) with
// the system's reason, and counts the rows that are in the table, also when the item fails
// because its bad file could not keep its rows.
TEST(RunFiles, FullDiskNamesWhatIsLackingAndCountsTheRowsInTheTable) {
    for (const qint64 free : {0, 4096}) {
        TOrdersOnSmallDisk orders("rf1_", "orders");
        if (!orders.Disk.Ready())
            GTEST_SKIP() << "a file system of its own needs the right to mount";
        orders.Disk.Fill(free);
        const TRunResult run = orders.Run();
        EXPECT_EQ(run.ExitCode, 1) << free;
        const QString text = ReadLogFile(orders.Log());
        const qint64 table = orders.TableRows();
        EXPECT_EQ(table, 3) << free;
        EXPECT_TRUE(text.contains("Total Convert Records: 3")) << free << text.toStdString();
        const QString rejectLog = text.mid(text.indexOf("The reject log orders_rejects.csv"));
        EXPECT_TRUE(
            rejectLog.startsWith("The reject log orders_rejects.csv could not keep 3 of "
                                 "its lines: "))
            << free << text.toStdString();
        EXPECT_TRUE(rejectLog.section('\n', 0, 0).contains("No space left on device"));
        if (free == 0) {
            // Not one rejected row could be kept: the item fails, and says what it wrote.
            EXPECT_TRUE(
                text.contains("The bad file orders_bad.txt could not keep 3 rejected "
                              "rows: Cannot write file \"orders_bad.txt\". No space "
                              "left on device"))
                << text.toStdString();
            EXPECT_TRUE(text.contains("Convert Failed"));
            EXPECT_TRUE(text.contains("3 records were written before the failure."));
            EXPECT_EQ(orders.SourceRows, table + 3);
        } else {
            // The bad file took the page that was left: every row is accounted for.
            EXPECT_TRUE(text.contains("Please see the Bad File: orders_bad.txt."));
            ExpectEveryRowAccountedFor(orders.SourceRows, table,
                                       {orders.Disk.File("orders_bad.txt")}, true);
        }
    }
}

// A source folder that cannot be written: the bad file goes to the documents folder, and
// the reject log with it; the log names both.
TEST(RunFiles, ReadOnlySourceFolderSendsTheRejectLogWithTheBadFile) {
    TOrdersOnSmallDisk orders("rf2_", "rf2_orders");
    if (!orders.Disk.Ready()) GTEST_SKIP() << "a file system of its own needs the right to mount";
    const QString bad = GetDocumentsTavrineFolder() + "rf2_orders_bad.txt";
    const QString rejects = GetDocumentsTavrineFolder() + "rf2_orders_rejects.csv";
    QFile::remove(bad);
    QFile::remove(rejects);
    ASSERT_TRUE(orders.Disk.SetReadOnly(true));
    const TRunResult run = orders.Run();
    EXPECT_EQ(run.ExitCode, 1);
    const QString text = ReadLogFile(orders.Log());
    EXPECT_TRUE(text.contains("Please see the Bad File: " + bad + ".")) << text.toStdString();
    EXPECT_TRUE(text.contains("Rejected rows, one line each: " + rejects)) << text.toStdString();
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(rejects)).count("\r\n"), 1 + 3);
    ExpectEveryRowAccountedFor(orders.SourceRows, orders.TableRows(), {bad}, true);
    QFile::remove(bad);
    QFile::remove(rejects);
}

// A folder run takes the bad files and reject logs of earlier runs for data under no
// filter ("*.csv" matches "<name>_rejects.csv"); a run that ends clean removes them.
TEST(RunFiles, FolderRunReadsNoFileOfEarlierRunsAndACleanRunRemovesThem) {
    TExampleCopy examples("rf3_");
    examples.CreateTables();
    examples.SetKey("readings.ldm", "MoveFiles", "0");
    const QString wet = "incoming/north/2024-03-02-n07.csv";
    examples.Write(wet,
                   "station,read_at,temperature,humidity\r\n"
                   "N-07,02/Mar/2024:06:00:00 +0000,-9.5,71\r\n"
                   "N-07,02/Mar/2024:12:00:00 +0000,-4.25,wet\r\n");
    const QString bad = examples.File("incoming/north/2024-03-02-n07_bad.txt");
    const QString rejects = examples.File("incoming/north/2024-03-02-n07_rejects.csv");
    QStringList sources;
    qint64 sourceRows = 0;
    for (const char* file : {"incoming/2024-03-01.csv", "incoming/2024-03-02.csv",
                             "incoming/north/2024-03-01-n07.csv"})
        sources << file;
    sources << wet;
    for (const QString& file : sources) sourceRows += SourceFileRows(examples.File(file), true);
    const QString table = examples.Table("readings");
    const QString log = examples.File("run.log");
    const auto run = [&] {
        QFile::remove(log);
        TPgTestServer::Psql("delete from " + table);
        return RunTavrine(LogonArgs() + QStringList{"session=readings.ldm", "logfile=" + log},
                          examples.Path());
    };
    // The second run finds the first one's bad file and reject log beside the source.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(run().ExitCode, 1) << i;
        EXPECT_TRUE(QFile::exists(rejects));
        const QString text = ReadLogFile(log);
        EXPECT_TRUE(text.contains("Total 4 files")) << i << text.toStdString();
        EXPECT_EQ(text.count("From File: "), 4) << i << text.toStdString();
        ExpectEveryRowAccountedFor(
            sourceRows, TPgTestServer::Psql("select count(*) from " + table).toLongLong(), {bad},
            true);
    }
    // Mended, the file goes in whole and nothing of the earlier runs stays beside it.
    examples.Write(wet,
                   "station,read_at,temperature,humidity\r\n"
                   "N-07,02/Mar/2024:06:00:00 +0000,-9.5,71\r\n"
                   "N-07,02/Mar/2024:12:00:00 +0000,-4.25,70\r\n");
    EXPECT_EQ(run().ExitCode, 0) << ReadLogFile(log).toStdString();
    EXPECT_EQ(TPgTestServer::Psql("select count(*) from " + table).toLongLong(), sourceRows);
    EXPECT_FALSE(QFile::exists(bad));
    EXPECT_FALSE(QFile::exists(rejects));
}
