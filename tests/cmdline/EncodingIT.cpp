// Unattended runs of the tavrine2 executable on files whose encoding is damaged: one stray
// byte in a large UTF-8 file, and scripts written in UTF-8 without a byte-order mark. The
// destination is a SQLite database file, which keeps a run of 600,000 rows quick.
#include <gtest/gtest.h>

#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "tests/cmdline/CmdLineTestSupport.h"

namespace {

// The first field of the first row of a query on the database file.
QString SqliteValue(const QString& database, const QString& sql) {
    std::unique_ptr<TUniConnection> connection(
        TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
    connection->Database = database;
    connection->Connect();
    TUniQuery query(connection.get());
    query.SetSQL(sql);
    query.Open();
    return query.Eof() ? QString() : query.Fields(0)->AsString();
}

QStringList SqliteArgs(const QString& database) {
    return {QStringLiteral("dbtype=Sqlite"), QStringLiteral("sqlite_database=") + database};
}

// A one-file session of rows.csv into the table t (id, name), in the given encoding.
QByteArray Session(const char* encoding) {
    return QByteArray(
               "[Load]\r\nConvertType=TxtToTable\r\nSourceType=Txt\r\nDestType=Table\r\n"
               "SourceStoreType=File\r\nSourceFile=rows.csv\r\nSourceEncodingName=") +
           encoding +
           "\r\nTxtStartRow=1\r\nSourceDelimiter=;\r\nSourceQuotedBy=\"\r\nSourceHeader=1\r\n"
           "SourceMultiLine=0\r\nSourceColumnCount=2\r\nDestSchema=\r\nDestTable=t\r\n"
           "LoadType=0\r\nDestFields=id#INTEGER##|name#VARCHAR##\r\nLoadRowsType=all\r\n"
           "LoadRows=0\r\nSkipRows=0\r\nErrorsToAllow=0\r\n";
}

}  // namespace

// A script without a byte-order mark is UTF-8 when it is valid UTF-8 throughout, and ANSI
// otherwise: 'Díaz' is stored as written either way.
TEST(Encoding, ScriptWithoutMarkIsUtf8WhenValidElseAnsi) {
    TTestDir dir;
    const QString database = dir.File("names.db");
    const QString log = dir.File("run.log");
    const QByteArray create = "create table names (name varchar(20));\n";
    for (const QByteArray& insert : {QByteArray("insert into names values ('D\xC3\xAD"
                                                "az');\n"),
                                     QByteArray("insert into names values ('D\xED"
                                                "az');\n")}) {
        const TRunResult run =
            RunTavrine(SqliteArgs(database) +
                       QStringList{"sql=" + dir.Write("s.sql", create + insert), "logfile=" + log});
        ASSERT_EQ(run.ExitCode, 0) << ReadLogFile(log).toStdString();
        EXPECT_EQ(SqliteValue(database, "select name from names"), QString::fromUtf16(u"Díaz"))
            << insert.toStdString();
        QFile::remove(database);
    }
}

// 600,000 rows of UTF-8 (no byte-order mark) with one stray byte in one row. With the
// encoding "UTF-8" every other row is stored exactly and that row goes to the bad file with
// its line and byte; under "Auto Detect" that one line is read as ANSI and the log says so.
// No row is lost: rows in the file = rows in the table + rows in the bad file.
TEST(Encoding, StrayByteInALargeUtf8FileTouchesOnlyItsOwnRow) {
    TTestDir dir;
    const int rows = 600000, strayRow = 300000;
    const QByteArray name = QString::fromUtf16(u"Zoë Ünal café №").toUtf8();
    QByteArray strayName = name;
    strayName.replace("caf\xC3\xA9", "caf\xFF");
    {
        QByteArray text = "id;name\r\n";
        text.reserve(rows * 32);
        for (int i = 1; i <= rows; ++i)
            text += QByteArray::number(i) + ';' + (i == strayRow ? strayName : name) +
                    QByteArray::number(i) + "\r\n";
        dir.Write("rows.csv", text);
    }
    const QString countExact =
        "select count(*) from t where name = '" + QString::fromUtf8(name) + "' || id";
    const QString strayLine = QString::number(strayRow + 1);  // after the header

    const struct {
        const char* Encoding;
        int ExitCode;
        int TableRows;
        int BadRows;
    } cases[] = {{"UTF-8", 1, rows - 1, 1}, {"Auto Detect", 0, rows, 0}};
    for (const auto& c : cases) {
        const QString database = dir.File("rows.db");
        QFile::remove(database);
        QFile::remove(dir.File("rows_bad.txt"));
        const QString log = dir.File("run.log");
        QFile::remove(log);
        TRunResult run =
            RunTavrine(SqliteArgs(database) +
                           QStringList{"sql=" + dir.Write("t.sql",
                                                          "create table t (id integer primary key, "
                                                          "name varchar(60));\n"),
                                       "logfile=" + log},
                       dir.Path());
        ASSERT_EQ(run.ExitCode, 0) << ReadLogFile(log).toStdString();
        dir.Write("rows.ldr", Session(c.Encoding));
        run = RunTavrine(SqliteArgs(database) + QStringList{"session=rows.ldr", "logfile=" + log},
                         dir.Path());
        const QString text = ReadLogFile(log);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Encoding << "\n" << text.toStdString();

        const int tableRows = SqliteValue(database, "select count(*) from t").toInt();
        QStringList bad;
        if (QFileInfo::exists(dir.File("rows_bad.txt"))) {
            const QByteArray bytes = ReadFileBytes(dir.File("rows_bad.txt"));
            EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
            bad = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
            bad.removeFirst();  // the header
        }
        EXPECT_EQ(tableRows, c.TableRows) << c.Encoding;
        EXPECT_EQ(bad.size(), c.BadRows) << c.Encoding;
        ExpectEveryRowAccountedFor(rows, tableRows, {dir.File("rows_bad.txt")}, true);
        // Every row but the stray one exactly as it stands in the file.
        EXPECT_EQ(SqliteValue(database, countExact).toInt(), rows - 1) << c.Encoding;

        if (c.BadRows) {
            // The rejected row, its stray byte shown as the ANSI character it stands for.
            EXPECT_EQ(bad.value(0), "\"" + QString::number(strayRow) + "\",\"" +
                                        QString::fromUtf16(u"Zoë Ünal cafÿ №") +
                                        QString::number(strayRow) + "\"");
            EXPECT_TRUE(text.contains("Line " + strayLine +
                                      " is not valid UTF-8: byte 0xFF at "
                                      "offset "))
                << text.toStdString();
            EXPECT_TRUE(text.contains("1 rows can not convert.")) << text.toStdString();
        } else {
            EXPECT_EQ(
                SqliteValue(database, "select name from t where id = " + QString::number(strayRow)),
                TAnsiEncoding::System().Decode(strayName) + QString::number(strayRow));
            EXPECT_TRUE(
                text.contains(": 1 line is not valid UTF-8 and was read as Ansi; the "
                              "first is line " +
                              strayLine + "."))
                << text.toStdString();
            EXPECT_TRUE(text.contains("Total Convert Records: " + QString::number(rows)));
        }
    }
}
