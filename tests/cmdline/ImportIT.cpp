// Unattended imports end to end: the tavrine2 executable runs the example sessions into
// the DB2 kind pointed at the PostgreSQL test server.
#include <gtest/gtest.h>

#include "db/db2/UDB2DBLogonOption.h"
#include "tests/cmdline/CmdLineTestSupport.h"

namespace {
const char* const OrdersRows =
    "1001|2024-01-15|Ann Lee|1234.50|0.05|2024-01-16 08:30:00\n"
    "1002|2024-01-16|Bruno Díaz|89.90||2024-01-17 14:05:12\n"
    "1003|2024-01-16|Chloé Martin|15.00|0.10|\n"
    "1004|2024-02-02|Dunn; Sons & Co|12500.00|0.15|2024-02-03 09:00:00\n"
    "1005|2024-02-29|Eve O'Neil|-7.25||2024-03-01 17:45:30\n"
    "1006|2024-03-01|Fynn Berg|310.40|0.00|2024-03-02 11:20:00\n"
    "1007|2024-03-11|Grace Ho|64.99||2024-03-12 10:00:00\n"
    "1008|2024-03-31|Hugo Weiß|2048.00|0.05|2024-04-02 16:10:05";
}  // namespace

// A one-file session logs on from its "TargetDB" section; with logon arguments (here with
// "server") the arguments are used and the section is not (its password is wrong).
TEST(Import, SessionLogsOnFromItsFileOrFromTheArguments) {
    TExampleCopy examples("imp1_");
    examples.CreateTables();
    const QString orders = examples.Table("orders");
    WriteDb2TestIniSection(examples.File("orders.ldr"), "TargetDB");

    const QString log = examples.File("run.log");
    TRunResult run = RunTavrine({"session=orders.ldr", "logfile=" + log}, examples.Path());
    EXPECT_EQ(run.ExitCode, 0) << ReadLogFile(log).toStdString();
    EXPECT_EQ(TPgTestServer::Psql("select * from " + orders + " order by order_id"), OrdersRows);
    const QString text = ReadLogFile(log);
    for (const char* line :
         {"[info]\torders.ldr", "] Start Convert", "] From File: orders.csv",
          "] 8 records    Elapsed: ", "] Total Convert Records: 8", "] End Convert"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();

    TDB2DBLogonOption wrong;
    wrong.LoadFromIni(examples.File("orders.ldr"), "TargetDB");
    wrong.Password = "wrong-password";
    wrong.SaveToIni(examples.File("orders.ldr"), "TargetDB");
    TPgTestServer::Psql("delete from " + orders);
    const QString argsLog = examples.File("args.log");
    run = RunTavrine(LogonArgs(true) + QStringList{"session=orders.ldr", "logfile=" + argsLog},
                     examples.Path());
    EXPECT_EQ(run.ExitCode, 0) << ReadLogFile(argsLog).toStdString();
    EXPECT_EQ(TPgTestServer::Psql("select count(*) from " + orders), "8");

    TPgTestServer::Psql("delete from " + orders);
    const QString iniLog = examples.File("ini.log");
    run = RunTavrine({"session=orders.ldr", "logfile=" + iniLog}, examples.Path());
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(ReadLogFile(iniLog).contains("[error]\tCan not via ini login database "));
    EXPECT_EQ(TPgTestServer::Psql("select count(*) from " + orders), "0");
}

// The sessions of a workspace run in file order on one logon; a missing one is logged and
// makes the exit code 1 while the others still run.
TEST(Import, WorkspaceRunsEveryLineAndReportsTheMissingOne) {
    TExampleCopy examples("imp2_");
    examples.CreateTables();
    examples.Write("three.tsw", "orders.ldr\r\nmissing.ldr\r\nreadings.ldm\r\n");
    const QString log = examples.File("run.log");
    const TRunResult run = RunTavrine(
        LogonArgs() + QStringList{"workspace=three.tsw", "logfile=" + log}, examples.Path());
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(TPgTestServer::Psql("select count(*) from " + examples.Table("orders")), "8");
    EXPECT_EQ(TPgTestServer::Psql("select count(*) from " + examples.Table("readings")), "7");
    const QString text = ReadLogFile(log);
    const qsizetype first = text.indexOf("[info]\torders.ldr");
    const qsizetype missing = text.indexOf("[error]\tsession file: missing.ldr not exists.");
    const qsizetype third = text.indexOf("[info]\treadings.ldm");
    EXPECT_TRUE(first >= 0 && first < missing && missing < third) << text.toStdString();

    // Without the missing line everything succeeds.
    examples.Write("two.tsw", "orders.ldr\nreadings.ldm\n");
    TPgTestServer::Psql("delete from " + examples.Table("orders"));
    const TRunResult again = RunTavrine(
        LogonArgs() + QStringList{"workspace=two.tsw", "logfile=" + log}, examples.Path());
    EXPECT_EQ(again.ExitCode, 0) << ReadLogFile(log).toStdString();
}

namespace {
// The data lines of a bad file (UTF-8 with byte-order mark), header left out.
QStringList BadFileLines(const QString& path) {
    QByteArray bytes = ReadFileBytes(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << path.toStdString();
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    if (!lines.isEmpty()) lines.removeFirst();
    return lines;
}
}  // namespace

// Rows the database refuses (an impossible date, a text in a number column, a duplicate
// key) go to the bad file beside the source, exactly those; the log names each and the
// bad file; the run ends with exit code 1, and no row is lost.
TEST(Import, RejectedRowsGoToTheBadFileAndFailTheRun) {
    TExampleCopy examples("imp3_");
    examples.CreateTables();
    const QStringList source = WriteOrdersWithRejectedRows(examples);
    const QString log = examples.File("run.log");
    const TRunResult run = RunTavrine(
        LogonArgs() + QStringList{"session=orders.ldr", "logfile=" + log}, examples.Path());
    EXPECT_EQ(run.ExitCode, 1);

    // One line per rejected row, and only those. (A row the database refused inside a
    // group of rows is written in the form its group was sent, not as its source line:
    // so the rows are told apart by their customer.)
    const QStringList bad = BadFileLines(examples.File("orders_bad.txt"));
    ASSERT_EQ(bad.size(), 3) << bad.join("\n").toStdString();
    for (const char* customer : {"Bad Date", "Jon Park", "Duplicate Key"})
        EXPECT_EQ(bad.filter(customer).size(), 1) << customer;
    EXPECT_TRUE(
        bad.contains("\"2003\",\"06/04/2024\",\"Jon Park\",\"abc\",\"0,00\","
                     "\"2024-04-07 10:00:00\""));
    EXPECT_EQ(TPgTestServer::Psql("select order_id, customer from " + examples.Table("orders") +
                                  " order by order_id"),
              "2001|Ivy Nakamura\n2004|Kim Lund\n2005|Lea Roth");
    ExpectEveryRowAccountedFor(
        source.size() - 1,
        TPgTestServer::Psql("select count(*) from " + examples.Table("orders")).toLongLong(),
        {examples.File("orders_bad.txt")}, true);

    const QString text = ReadLogFile(log);
    EXPECT_TRUE(text.contains("Please see the Bad File: orders_bad.txt.")) << text.toStdString();
    for (const char* value : {"31/04/2024", "abc", "Duplicate Key"})
        EXPECT_TRUE(text.contains(value)) << value << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains("3 records    Elapsed: "));
    EXPECT_TRUE(text.contains("3 rows can not convert."));
}

// Every file of the folder and its subfolder is imported in name order, a folder's files
// before its subfolder's; the files that were imported completely are moved away, the one
// with a rejected row stays (and makes the exit code 1).
TEST(Import, FolderSessionImportsInOrderAndMovesTheSucceededFiles) {
    TExampleCopy examples("imp4_");
    examples.CreateTables();
    examples.Write("incoming/north/2024-03-02-n07.csv",
                   "station,read_at,temperature,humidity\r\n"
                   "N-07,02/Mar/2024:06:00:00 +0000,-9.5,71\r\n"
                   "N-07,02/Mar/2024:12:00:00 +0000,-4.25,wet\r\n");
    const QStringList files = {"incoming/2024-03-01.csv", "incoming/2024-03-02.csv",
                               "incoming/north/2024-03-01-n07.csv",
                               "incoming/north/2024-03-02-n07.csv"};
    qint64 sourceRows = 0;
    QStringList badFiles;
    for (const QString& file : files) {
        sourceRows += SourceFileRows(examples.File(file), true);
        badFiles << examples.File(file).replace(".csv", "_bad.txt");
    }
    const QString log = examples.File("run.log");
    const TRunResult run = RunTavrine(
        LogonArgs() + QStringList{"session=readings.ldm", "logfile=" + log}, examples.Path());
    EXPECT_EQ(run.ExitCode, 1);
    ExpectEveryRowAccountedFor(
        sourceRows,
        TPgTestServer::Psql("select count(*) from " + examples.Table("readings")).toLongLong(),
        badFiles, true);

    const QString text = ReadLogFile(log);
    qsizetype at = 0;
    for (const QString& file : files) {
        const qsizetype next = text.indexOf("From File: " + file, at);
        EXPECT_GT(next, at - 1) << file.toStdString() << "\n" << text.toStdString();
        at = next;
    }
    EXPECT_TRUE(text.contains("Total Convert Records: 8"));
    EXPECT_TRUE(text.contains("Succeeded 3 files")) << text.toStdString();
    EXPECT_TRUE(text.contains("Failed (partly) 1 files"));

    EXPECT_EQ(TPgTestServer::Psql("select station, read_at, temperature, humidity from " +
                                  examples.Table("readings") +
                                  " where station = 'S-02' or temperature < -9"),
              "S-02|2024-03-01 06:00:00|-1.50|90\n"
              "S-02|2024-03-02 06:00:00||88\n"
              "N-07|2024-03-02 06:00:00|-9.50|71");
    const QStringList moved = QDir(examples.File("imported")).entryList(QDir::Files);
    EXPECT_EQ(moved, QStringList({"2024-03-01-n07.csv", "2024-03-01.csv", "2024-03-02.csv"}));
    EXPECT_TRUE(QFile::exists(examples.File("incoming/north/2024-03-02-n07.csv")));
    EXPECT_FALSE(QFile::exists(examples.File("incoming/2024-03-01.csv")));
}

// A session whose source is a URL downloads it before it runs (the local copy goes where
// "SourceFile" says, its folder created); a URL that cannot be fetched stops that session
// with "Download exception: " and leaves no file behind.
TEST(Import, UrlSourceIsDownloadedBeforeTheRun) {
    TExampleCopy examples("imp5_");
    examples.CreateTables();
    TTestDir served;
    QFile::copy(examples.File("orders.csv"), served.File("orders.csv"));
    THttpTestServer server(served.Path());
    ASSERT_TRUE(server.Ready());
    examples.SetKey("orders.ldr", "SourceUrl", server.Url("orders.csv"));
    examples.SetKey("orders.ldr", "SourceFile", "downloads/orders.csv");

    const QString log = examples.File("run.log");
    TRunResult run = RunTavrine(LogonArgs() + QStringList{"session=orders.ldr", "logfile=" + log},
                                examples.Path());
    EXPECT_EQ(run.ExitCode, 0) << ReadLogFile(log).toStdString();
    EXPECT_EQ(
        TPgTestServer::Psql("select * from " + examples.Table("orders") + " order by order_id"),
        OrdersRows);
    EXPECT_EQ(ReadFileBytes(examples.File("downloads/orders.csv")),
              ReadFileBytes(served.File("orders.csv")));
    const QString text = ReadLogFile(log);
    const QStringList lines = {"[info]\tStart download", "[info]\tFrom " + server.Url("orders.csv"),
                               "[info]\tTo downloads/orders.csv", "[info]\tEnd download",
                               "] From File: downloads/orders.csv"};
    qsizetype at = 0;
    for (const QString& line : lines) {
        const qsizetype next = text.indexOf(line, at);
        EXPECT_GE(next, at) << line.toStdString() << "\n" << text.toStdString();
        at = next;
    }

    examples.SetKey("orders.ldr", "SourceUrl", server.Url("gone.csv"));
    examples.SetKey("orders.ldr", "SourceFile", "downloads/gone.csv");
    const QString goneLog = examples.File("gone.log");
    run = RunTavrine(LogonArgs() + QStringList{"session=orders.ldr", "logfile=" + goneLog},
                     examples.Path());
    EXPECT_EQ(run.ExitCode, 2);
    const QString goneText = ReadLogFile(goneLog);
    EXPECT_TRUE(goneText.contains("[error]\tDownload exception: ")) << goneText.toStdString();
    EXPECT_TRUE(goneText.contains("404"));
    EXPECT_EQ(QDir(examples.File("downloads")).entryList(QDir::Files), QStringList{"orders.csv"});
}

// A batch file made for a session runs it: the logon travels in the session file.
TEST(Import, BatchFileRunsItsSession) {
    TExampleCopy examples("imp6_");
    examples.CreateTables();
    PointDb2AtTestServer();
    TDB2DBLogonOption logon;
    logon.Username = TPgTestServer::User();
    logon.Password = TPgTestServer::Password();
    logon.Database = TPgTestServer::Database();
    logon.Protocol = "TCPIP";
    logon.Hostname = TPgTestServer::Host();
    logon.Port = QString::number(TPgTestServer::Port());
    int exitCode = -1;
    QString logFile;
    ASSERT_NO_FATAL_FAILURE(RunSessionBatchFile(&logon, examples.File("orders.ldr"),
                                                examples.Path(), &exitCode, &logFile));
    EXPECT_EQ(exitCode, 0) << ReadLogFile(logFile).toStdString();
    EXPECT_EQ(TPgTestServer::Psql("select count(*) from " + examples.Table("orders")), "8");
    EXPECT_TRUE(ReadLogFile(examples.File("orders.log")).contains("Total Convert Records: 8"));
}

// The upsert example on the DB2 kind: its rows go as DB2's MERGE, one statement per row with
// each value typed by its column, which the server that stands in for DB2 runs: known keys
// updated, new ones inserted, the row of another key left as it was.
TEST(Import, UpsertSessionSendsMergeStatements) {
    TExampleCopy examples("imp7_");
    examples.CreateTables();
    const QString log = examples.File("run.log");
    const TRunResult run = RunTavrine(
        LogonArgs() + QStringList{"session=prices.ldr", "logfile=" + log}, examples.Path());
    EXPECT_EQ(run.ExitCode, 0) << ReadLogFile(log).toStdString();
    EXPECT_EQ(TPgTestServer::Psql("select sku, price from " + examples.Table("prices") +
                                  " order by sku")
                  .trimmed()
                  .split(u'\n'),
              QStringList({"A-100|24.90", "A-200|149.00", "B-300|59.50", "C-400|8.50"}));
    // The file's rows are those of its date.
    ExpectEveryRowAccountedFor(
        SourceFileRows(examples.File("prices.csv"), true),
        TPgTestServer::Psql("select count(*) from " + examples.Table("prices") +
                            " where valid_from = '2024-05-01'")
            .toLongLong(),
        {examples.File("prices_bad.txt")}, true);
}

// A folder session that would move the imported files without a folder to move them to is
// refused when it is loaded (exit code 2, nothing imported, nothing moved). A file that
// cannot be moved because one of its name is already there stays, is named with both paths
// in the log, and fails the run, so that it is not imported again unnoticed.
TEST(Import, FolderSessionMovesImportedFilesOnlyWhereItSafelyCan) {
    TExampleCopy examples("imp8_");
    examples.CreateTables();
    examples.SetKey("readings.ldm", "MoveToFolder", "");
    const QString refusedLog = examples.File("refused.log");
    TRunResult run =
        RunTavrine(LogonArgs() + QStringList{"session=readings.ldm", "logfile=" + refusedLog},
                   examples.Path());
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(ReadLogFile(refusedLog).contains("\"MoveToFolder\" is empty"))
        << ReadLogFile(refusedLog).toStdString();
    EXPECT_EQ(TPgTestServer::Psql("select count(*) from " + examples.Table("readings")), "0");
    EXPECT_TRUE(QFile::exists(examples.File("incoming/2024-03-01.csv")));

    examples.SetKey("readings.ldm", "MoveToFolder", "imported");
    examples.Write("imported/2024-03-02.csv", "kept\r\n");
    const QString log = examples.File("run.log");
    run = RunTavrine(LogonArgs() + QStringList{"session=readings.ldm", "logfile=" + log},
                     examples.Path());
    EXPECT_EQ(run.ExitCode, 1);
    const QString text = ReadLogFile(log);
    EXPECT_TRUE(
        text.contains("Cannot move file \"incoming/2024-03-02.csv\" to "
                      "\"imported/2024-03-02.csv\": a file of that name is already there"))
        << text.toStdString();
    EXPECT_TRUE(QFile::exists(examples.File("incoming/2024-03-02.csv")));
    EXPECT_EQ(ReadFileBytes(examples.File("imported/2024-03-02.csv")), QByteArray("kept\r\n"));
    EXPECT_FALSE(QFile::exists(examples.File("incoming/2024-03-01.csv")));
    EXPECT_TRUE(QFile::exists(examples.File("imported/2024-03-01.csv")));
}

// A log file that is a file the run reads or writes (the source data, its bad file, the
// session, a file of a folder session's folder, the workspace, a script; also through
// another spelling or a link) is refused: exit code 2, the file unchanged, nothing run.
TEST(Import, LogFileThatIsAFileOfTheRunIsRefused) {
    TExampleCopy examples("imp9_");
    examples.CreateTables();
    examples.Write("orders_bad.txt", "an earlier bad file\r\n");
    examples.Write("all.tsw", "orders.ldr\r\n");
    QFile::link(examples.File("orders.csv"), examples.File("link.csv"));
    const struct {
        const char* Session;  // or "workspace=..." / "sql=..."
        const char* LogFile;
    } cases[] = {
        {"session=orders.ldr", "orders.csv"},
        {"session=orders.ldr", "./sub/../orders.csv"},
        {"session=orders.ldr", "link.csv"},
        {"session=orders.ldr", "orders_bad.txt"},
        {"session=orders.ldr", "orders.ldr"},
        {"session=readings.ldm", "incoming/north/2024-03-01-n07.csv"},
        {"workspace=all.tsw", "orders.csv"},
        {"workspace=all.tsw", "all.tsw"},
        {"sql=create_tables.sql", "create_tables.sql"},
    };
    QDir().mkpath(examples.File("sub"));
    for (const auto& c : cases) {
        const QString target = examples.File(QLatin1String(c.LogFile));
        const QByteArray before = ReadFileBytes(target);
        const TRunResult run =
            RunTavrine(LogonArgs() + QStringList{QLatin1String(c.Session),
                                                 "logfile=" + QLatin1String(c.LogFile)},
                       examples.Path());
        EXPECT_EQ(run.ExitCode, 2) << c.Session << " " << c.LogFile;
        EXPECT_TRUE(run.Err.contains("The log file \"" + QLatin1String(c.LogFile) + "\" is "))
            << run.Err.toStdString();
        EXPECT_EQ(ReadFileBytes(target), before) << c.LogFile;
    }
    EXPECT_EQ(TPgTestServer::Psql("select count(*) from " + examples.Table("orders")), "0");
    EXPECT_EQ(TPgTestServer::Psql("select count(*) from " + examples.Table("readings")), "0");
}

// Rejected rows that the bad file cannot keep (it cannot be made here: its old copy cannot
// be put aside) fail the item: the log names the bad file and how many rows it could not
// keep, and never points at a bad file that lacks them.
TEST(Import, RejectedRowsTheBadFileCannotKeepFailTheItem) {
    TExampleCopy examples("imp10_");
    examples.CreateTables();
    WriteOrdersWithRejectedRows(examples);
    examples.Write("orders_bad.txt", "an earlier run\r\n");
    examples.Write("orders_bad.txt.bak/keep", "x");
    const QString log = examples.File("run.log");
    const TRunResult run = RunTavrine(
        LogonArgs() + QStringList{"session=orders.ldr", "logfile=" + log}, examples.Path());
    EXPECT_EQ(run.ExitCode, 1);
    const QString text = ReadLogFile(log);
    EXPECT_TRUE(text.contains("The bad file orders_bad.txt could not keep 3 rejected rows: "))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Convert Failed"));
    EXPECT_FALSE(text.contains("Please see the Bad File"));
    EXPECT_EQ(ReadFileBytes(examples.File("orders_bad.txt")), QByteArray("an earlier run\r\n"));
    // Rows in the file = rows in the table + the rows the log says the bad file lacks.
    EXPECT_EQ(
        SourceFileRows(examples.File("orders.csv"), true),
        TPgTestServer::Psql("select count(*) from " + examples.Table("orders")).toLongLong() + 3);
}
