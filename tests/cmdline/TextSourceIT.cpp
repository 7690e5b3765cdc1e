// Unattended runs of text sources into a SQLite database file, where the text itself is the
// trouble: a source that another program cuts short or writes anew during the run, a
// header whose quote is never closed, an encoding name spelled another way, a record with
// more values than the file has columns.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniConnection.h"
#include "tests/cmdline/CmdLineTestSupport.h"
#include "tests/common/DbTestSupport.h"

namespace {

// A one-file session of a comma-separated file with a header into `table`.
QString WriteSession(const TTestDir& dir, const QString& source, const QString& table,
                     const QString& fields, const QString& encoding = "Auto Detect",
                     bool multiLine = false) {
    const QString text = QStringLiteral(
                             "[Load]\r\nConvertType=TxtToTable\r\nSourceType=Txt\r\n"
                             "DestType=Table\r\nSourceStoreType=File\r\nColumns=\r\n"
                             "SelectedColumnNames=\r\nMapColumns=0\r\nSourceFile=") +
                         source + QStringLiteral("\r\nSourceEncodingName=") + encoding +
                         QStringLiteral("\r\nTxtStartRow=1\r\nSourceDelimiter=,\r\n"
                                        "SourceQuotedBy=\"\r\nSourceHeader=1\r\nSourceMultiLine=") +
                         (multiLine ? QStringLiteral("-1") : QStringLiteral("0")) +
                         QStringLiteral("\r\nSourceColumnCount=0\r\nDestSchema=\r\nDestTable=") +
                         table + QStringLiteral("\r\nLoadType=0\r\nDestFields=") + fields +
                         QStringLiteral("\r\nLoadRowsType=all\r\nLoadRows=0\r\nSkipRows=0\r\n"
                                        "ErrorsToAllow=0\r\n");
    return dir.Write(table + QStringLiteral(".ldr"), text.toLatin1());
}

std::unique_ptr<TUniConnection> Connect(const QString& database) {
    std::unique_ptr<TUniConnection> connection(
        TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
    connection->Database = database;
    connection->Connect();
    return connection;
}

// The rows of a query, fields joined by "|".
QStringList Select(const QString& database, const QString& sql) {
    return QueryRows(Connect(database).get(), sql);
}

QStringList SqliteArgs(const QString& database, const QString& session, const QString& log) {
    return {QStringLiteral("dbtype=Sqlite"), QStringLiteral("sqlite_database=") + database,
            QStringLiteral("session=") + session, QStringLiteral("logfile=") + log};
}

// Rows "id,name" from 1 to `rows`, after a header, with names long enough that the file
// passes the size from which it is read from disk block by block.
QByteArray NumberedRows(qint64 rows, const QByteArray& name) {
    QByteArray text = "id,name\r\n";
    text.reserve(rows * 60 + 16);
    const QByteArray padding(40, 'x');
    for (qint64 r = 1; r <= rows; ++r) text += QByteArray::number(r) + ',' + name + padding + "\r\n";
    return text;
}

}  // namespace

// The source file is cut short, or written anew with other rows, by another program while it
// is read from disk (a file above 100 MiB): the run stops within seconds at the next block,
// with exit code 1 and a message that says what happened and how far the file was read; the
// rows read before the change are in the table, and no other; the log stays short.
TEST(TextSource, FileChangedWhileReadStopsTheRunWithTheRowsReadBefore) {
    const qint64 rows = 2000000;  // 2,000,000 rows of about 55 bytes: 110 MB
    for (const char* change : {"cut short", "written anew"}) {
        TTestDir dir;
        const QString database = dir.File(QStringLiteral("t.db"));
        Connect(database)->ExecSQL(
            QStringLiteral("create table t (id integer not null primary key, name varchar(80))"));
        const QByteArray original = NumberedRows(rows, "old");
        const QString data = dir.Write(QStringLiteral("big.csv"), original);
        ASSERT_GT(original.size(), 104857600);
        const QString session = WriteSession(dir, data, QStringLiteral("t"),
                                             QStringLiteral("id#INTEGER##|name#VARCHAR##"));
        const QString log = dir.File(QStringLiteral("run.log"));

        QProcess run;
        run.setWorkingDirectory(dir.Path());
        run.start(qEnvironmentVariable("TAVRINE_BINARY"), SqliteArgs(database, session, log));
        ASSERT_TRUE(run.waitForStarted());
        // Rows are being written once the database has its journal: the change comes then.
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(database + QStringLiteral("-journal")) &&
               !QFile::exists(database + QStringLiteral("-wal")) &&
               run.state() == QProcess::Running && waited.elapsed() < 60000)
            QThread::msleep(2);
        ASSERT_EQ(run.state(), QProcess::Running) << change;
        if (QLatin1String(change) == QLatin1String("cut short"))
            ASSERT_TRUE(QFile::resize(data, original.size() / 2));
        else
            WriteFileBytes(data, NumberedRows(rows / 2, "new"));
        const bool ended = run.waitForFinished(60000);
        if (!ended) run.kill();
        ASSERT_TRUE(ended) << change << ": the run did not end";
        EXPECT_EQ(run.exitCode(), 1) << change;

        const QString text = ReadLogFile(log);
        EXPECT_LT(QFileInfo(log).size(), 20000) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Reading ") + data +
                                  QStringLiteral(" stopped: the file changed while it was read (")))
            << text.toStdString();
        const QRegularExpressionMatch counts =
            QRegularExpression(QStringLiteral(" (\\d+) rows were read: (\\d+) written, 0 rejected."))
                .match(text);
        ASSERT_TRUE(counts.hasMatch()) << text.toStdString();
        const qint64 read = counts.captured(1).toLongLong();
        EXPECT_EQ(counts.captured(2).toLongLong(), read);
        EXPECT_GT(read, 0);
        EXPECT_LT(read, rows / 4) << "stopped within a few blocks";
        // Exactly the rows read, all of the file as it was when they were read.
        EXPECT_EQ(Select(database, QStringLiteral("select count(*), min(id), max(id), "
                                                  "sum(name like 'old%') from t")),
                  QStringList({QStringLiteral("%1|1|%1|%1").arg(read)}))
            << change;
        EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("big_bad.txt"))));
    }
}

// A header whose last name opens a quote that is never closed (multi-line records on) fails
// the run with a message naming the quote and its line, and is never written as a row, also
// when it is all the file holds. A one-file session reads its file's header as it is loaded,
// so nothing runs: exit code 2.
TEST(TextSource, HeaderWithAQuoteNeverClosedFailsTheRun) {
    for (const QByteArray& rows : {QByteArray(), QByteArray("1,2,3\r\n4,5,6\r\n")}) {
        TTestDir dir;
        const QString database = dir.File(QStringLiteral("t.db"));
        Connect(database)->ExecSQL(QStringLiteral("create table t (id integer, qty integer, "
                                                  "size varchar(20))"));
        const QString data = dir.Write(QStringLiteral("inch.csv"), "id,qty,\"size (in)\r\n" + rows);
        const QString session = WriteSession(
            dir, data, QStringLiteral("t"),
            QStringLiteral("id#INTEGER##|qty#INTEGER##|size#VARCHAR##"), "Auto Detect", true);
        const QString log = dir.File(QStringLiteral("run.log"));
        const TRunResult run = RunTavrine(SqliteArgs(database, session, log), dir.Path());
        EXPECT_EQ(run.ExitCode, 2);
        const QString text = ReadLogFile(log);
        EXPECT_TRUE(text.contains(QStringLiteral("The header of ") + data +
                                  QStringLiteral(" opens a quote that is never closed: line 1, "
                                                 "name 3 begins \"size (in).")))
            << text.toStdString();
        EXPECT_EQ(Select(database, QStringLiteral("select count(*) from t")), QStringList({"0"}));
    }
}

// The encoding written "utf8" in a session is UTF-8; a quoted value holding the delimiter
// is one value; a record that holds more values than the file has columns goes to the bad
// file as such. Every row is in the table or in the bad file.
TEST(TextSource, EncodingSpellingQuotedDelimitersAndRecordsWithMoreValues) {
    TTestDir dir;
    const QString database = dir.File(QStringLiteral("t.db"));
    Connect(database)->ExecSQL(
        QStringLiteral("create table t (id integer, name varchar(40), qty integer)"));
    const QString data = dir.Write(QStringLiteral("names.csv"),
                                   "\xEF\xBB\xBFid,name,qty\r\n"
                                   "1,Ren\xC3\xA9,2\r\n"
                                   "2,\"Dunn, Sons\",3\r\n"
                                   "3,Dunn, Sons,4\r\n"
                                   "4,\"W. H. \"\"Bud\"\" Barron\",5\r\n");
    const QString session =
        WriteSession(dir, data, QStringLiteral("t"),
                     QStringLiteral("id#INTEGER##|name#VARCHAR##|qty#INTEGER##"), "utf8");
    const QString log = dir.File(QStringLiteral("run.log"));
    const TRunResult run = RunTavrine(SqliteArgs(database, session, log), dir.Path());
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(Select(database, QStringLiteral("select id, name, qty from t order by id")),
              QStringList({QStringLiteral("1|Ren\u00e9|2"), "2|Dunn, Sons|3",
                           "4|W. H. \"Bud\" Barron|5"}));
    const QString bad = dir.File(QStringLiteral("names_bad.txt"));
    // The value past the columns stays in the bad file, after the columns.
    EXPECT_EQ(BadFileRows(bad, true), QStringList({"\"3\",\"Dunn\",\"Sons\",\"4\""}));
    const QString text = ReadLogFile(log);
    EXPECT_TRUE(text.contains(QStringLiteral("The record at line 4 holds 4 values, the file has "
                                             "3 columns")))
        << text.toStdString();
    ExpectEveryRowAccountedFor(SourceFileRows(data, true), 3, {bad}, true);
}
