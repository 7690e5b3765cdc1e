// Unattended imports end to end against every destination kind from one table of cases:
// the DB2 kind (pointed at the PostgreSQL test server with its DB2 compatibility schema),
// the PostgreSQL kind on the same server, and the SQLite kind on a database file. The
// tavrine2 executable runs the example sessions; the kind comes from the "dbtype" argument
// or from the "DBType" key of the session file's logon section.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "db/UDBObjectFactory.h"
#include "db/ULogonOption.h"
#include "db/odbc/UUniConnection.h"
#include "db/postgres/UPostgresDBLogonOption.h"
#include "db/sqlite/USqliteDBLogonOption.h"
#include "tests/cmdline/CmdLineTestSupport.h"
#include "tests/common/DbTestSupport.h"

namespace {

// What differs between the kinds; everything else is one expectation for all.
struct TKindCase {
    const char* Kind;
    // The upsert example.
    int UpsertExitCode;
    const char* UpsertRows;
};

const TKindCase KindCases[] = {
    {"DB2", 0,
     "A-100|Desk lamp|24.9|2024-05-01\nA-200|Office chair|149|2024-05-01\n"
     "B-300|Monitor arm|59.5|2024-05-01\nC-400|Paper tray|8.5|2024-01-01"},
    {"Postgres", 0,
     "A-100|Desk lamp|24.9|2024-05-01\nA-200|Office chair|149|2024-05-01\n"
     "B-300|Monitor arm|59.5|2024-05-01\nC-400|Paper tray|8.5|2024-01-01"},
    {"Sqlite", 0,
     "A-100|Desk lamp|24.9|2024-05-01\nA-200|Office chair|149|2024-05-01\n"
     "B-300|Monitor arm|59.5|2024-05-01\nC-400|Paper tray|8.5|2024-01-01"},
};

void PrintTo(const TKindCase& kindCase, std::ostream* os) {
    *os << kindCase.Kind;
}

// The example orders, numbers written as numbers (1234.50 and 1234.5 are one number).
const char* const OrdersRows =
    "1001|2024-01-15|Ann Lee|1234.5|0.05|2024-01-16 08:30:00\n"
    "1002|2024-01-16|Bruno Díaz|89.9||2024-01-17 14:05:12\n"
    "1003|2024-01-16|Chloé Martin|15|0.1|\n"
    "1004|2024-02-02|Dunn; Sons & Co|12500|0.15|2024-02-03 09:00:00\n"
    "1005|2024-02-29|Eve O'Neil|-7.25||2024-03-01 17:45:30\n"
    "1006|2024-03-01|Fynn Berg|310.4|0|2024-03-02 11:20:00\n"
    "1007|2024-03-11|Grace Ho|64.99||2024-03-12 10:00:00\n"
    "1008|2024-03-31|Hugo Weiß|2048|0.05|2024-04-02 16:10:05";

QString NormalizedField(QString text) {
    bool number = false;
    const double d = text.toDouble(&number);
    return number ? QString::number(d, 'g', 15) : text;
}

class KindsImportIT : public ::testing::TestWithParam<TKindCase> {
protected:
    QString Kind() const { return QLatin1String(GetParam().Kind); }
    bool IsSqlite() const { return Kind() == QLatin1String("Sqlite"); }
    // Tables of each kind and test apart, also where two kinds share the server (SQLite
    // keeps names that begin with "sqlite_" for itself).
    QString Prefix(const char* test) const {
        return u'k' + Kind().toLower() + u'_' + QLatin1String(test) + u'_';
    }
    QString DatabaseFile(const TExampleCopy& examples) const {
        return examples.File(QStringLiteral("kinds.db"));
    }

    // The logon arguments of the kind.
    QStringList LogonArgs(const TExampleCopy& examples) const {
        if (IsSqlite())
            return {QStringLiteral("dbtype=Sqlite"),
                    QStringLiteral("sqlite_database=") + DatabaseFile(examples)};
        if (Kind() == QLatin1String("Postgres")) return PgTestCmdParams();
        return Db2TestCmdParams();
    }
    // The logon options of the kind as they would be saved, pointing at the test database.
    std::unique_ptr<TDBLogonOption> LogonOption(const TExampleCopy& examples) const {
        std::unique_ptr<TDBLogonOption> option(TDBObjectFactory::CreateDBLogonOption(Kind()));
        option->LoadFromCmdParams(LogonArgs(examples));
        return option;
    }

    // The example tables, created through the program ("sql" on the destination). SQLite
    // has no schema "public": its copy of the script names the tables alone.
    void CreateTables(const TExampleCopy& examples) const {
        if (IsSqlite()) {
            QByteArray script = ReadFileBytes(examples.File(QStringLiteral("create_tables.sql")));
            script.replace("public.", "");
            examples.Write(QStringLiteral("create_tables.sql"), script);
        }
        const TRunResult run =
            RunTavrine(LogonArgs(examples) + QStringList{QStringLiteral("sql=create_tables.sql")},
                       examples.Path());
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    }

    // One line per row, fields joined by "|" (null as empty), numbers written alike.
    QString Select(const TExampleCopy& examples, const QString& sql) const {
        QStringList rows;
        if (IsSqlite()) {
            std::unique_ptr<TUniConnection> connection(
                TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
            connection->Database = DatabaseFile(examples);
            connection->Connect();
            rows = QueryRows(connection.get(), sql, QString(), NormalizedField);
        } else {
            for (const QString& line : TPgTestServer::Psql(sql).split(u'\n', Qt::SkipEmptyParts)) {
                QStringList fields = line.split(u'|');
                for (QString& field : fields) field = NormalizedField(field);
                rows << fields.join(u'|');
            }
        }
        return rows.join(u'\n');
    }

    // The data lines of a bad file (UTF-8 with byte-order mark), header left out.
    static QStringList BadFileLines(const QString& path) {
        const QByteArray bytes = ReadFileBytes(path);
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << path.toStdString();
        QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
        if (!lines.isEmpty()) lines.removeFirst();
        return lines;
    }
};

// The session's own "TargetDB" section names its kind and holds its logon; with logon
// arguments of the kind those are used instead. A logon that fails names its kind.
TEST_P(KindsImportIT, SessionLogsOnFromItsFileOrFromTheArguments) {
    TExampleCopy examples(Prefix("s"));
    CreateTables(examples);
    const QString orders = examples.Table("orders");
    LogonOption(examples)->SaveToIni(examples.File("orders.ldr"), "TargetDB");

    const QString log = examples.File("run.log");
    TRunResult run = RunTavrine({"session=orders.ldr", "logfile=" + log}, examples.Path());
    EXPECT_EQ(run.ExitCode, 0) << ReadLogFile(log).toStdString();
    EXPECT_EQ(Select(examples, "select * from " + orders + " order by order_id"), OrdersRows);
    EXPECT_TRUE(ReadLogFile(log).contains("] Total Convert Records: 8"));

    // The section now names a database that cannot be logged on to; the arguments can.
    std::unique_ptr<TDBLogonOption> broken = LogonOption(examples);
    if (auto* sqlite = dynamic_cast<TSqliteDBLogonOption*>(broken.get()))
        sqlite->Database = examples.File("orders.csv");  // a text file, no database
    else
        broken->Password = "wrong-password";
    broken->SaveToIni(examples.File("orders.ldr"), "TargetDB");
    Select(examples, "delete from " + orders);
    const QString argsLog = examples.File("args.log");
    run = RunTavrine(LogonArgs(examples) + QStringList{"session=orders.ldr", "logfile=" + argsLog},
                     examples.Path());
    EXPECT_EQ(run.ExitCode, 0) << ReadLogFile(argsLog).toStdString();
    EXPECT_EQ(Select(examples, "select count(*) from " + orders), "8");

    Select(examples, "delete from " + orders);
    const QString iniLog = examples.File("ini.log");
    run = RunTavrine({"session=orders.ldr", "logfile=" + iniLog}, examples.Path());
    EXPECT_EQ(run.ExitCode, 2);
    const QString text = ReadLogFile(iniLog);
    EXPECT_TRUE(text.contains("[error]\tCan not via ini login database ")) << text.toStdString();
    EXPECT_TRUE(text.contains("(DBType: " + Kind() + ")")) << text.toStdString();
    EXPECT_EQ(Select(examples, "select count(*) from " + orders), "0");
}

// A workspace runs its one-file and folder sessions on one logon.
TEST_P(KindsImportIT, WorkspaceRunsTheFileAndTheFolderSession) {
    TExampleCopy examples(Prefix("w"));
    CreateTables(examples);
    const QString log = examples.File("run.log");
    const TRunResult run =
        RunTavrine(LogonArgs(examples) + QStringList{"workspace=examples.tsw", "logfile=" + log},
                   examples.Path());
    EXPECT_EQ(run.ExitCode, 0) << ReadLogFile(log).toStdString();
    EXPECT_EQ(Select(examples, "select count(*) from " + examples.Table("orders")), "8");
    EXPECT_EQ(Select(examples, "select station, read_at, temperature, humidity from " +
                                   examples.Table("readings") +
                                   " where station = 'S-02' order by read_at"),
              "S-02|2024-03-01 06:00:00|-1.5|90\nS-02|2024-03-02 06:00:00||88");
    EXPECT_EQ(QDir(examples.File("imported")).entryList(QDir::Files).size(), 3);
}

// Rows the destination refuses (an impossible date, a text in a number column, a
// duplicate key) go to the bad file beside the source, exactly those; the run ends with
// exit code 1 and no row is lost.
TEST_P(KindsImportIT, RejectedRowsGoToTheBadFileAndFailTheRun) {
    TExampleCopy examples(Prefix("r"));
    CreateTables(examples);
    WriteOrdersWithRejectedRows(examples);
    const QString log = examples.File("run.log");
    const TRunResult run = RunTavrine(
        LogonArgs(examples) + QStringList{"session=orders.ldr", "logfile=" + log}, examples.Path());
    EXPECT_EQ(run.ExitCode, 1) << ReadLogFile(log).toStdString();
    const QStringList bad = BadFileLines(examples.File("orders_bad.txt"));
    ASSERT_EQ(bad.size(), 3) << bad.join("\n").toStdString();
    for (const char* customer : {"Bad Date", "Jon Park", "Duplicate Key"})
        EXPECT_EQ(bad.filter(customer).size(), 1) << customer;
    EXPECT_EQ(Select(examples, "select order_id, customer from " + examples.Table("orders") +
                                   " order by order_id"),
              "2001|Ivy Nakamura\n2004|Kim Lund\n2005|Lea Roth");
    EXPECT_TRUE(ReadLogFile(log).contains("3 rows can not convert."));
    if (Kind() == QLatin1String("Postgres")) {
        // Appended with COPY; the row the server refused (the duplicate key) was found one
        // by one and is in the reject log as a written row with its SQLSTATE; the day the
        // calendar does not have was refused before it was sent, as on every kind.
        EXPECT_TRUE(ReadLogFile(log).contains(" with COPY in batches of up to 5000 rows"))
            << ReadLogFile(log).toStdString();
        const QStringList rejects = QString::fromUtf8(ReadFileBytes(
                                                          examples.File("orders_rejects.csv")))
                                        .split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(rejects.filter("\"write\",\"23505\"").size(), 1) << rejects.join("\n").toStdString();
        EXPECT_EQ(rejects.filter("\"write\"").size(), 1) << rejects.join("\n").toStdString();
        EXPECT_EQ(rejects.filter("\"order_date\",\"31/04/2024\",\"convert\"").size(), 1)
            << rejects.join("\n").toStdString();
    }
    ExpectEveryRowAccountedFor(
        SourceFileRows(examples.File("orders.csv"), true),
        Select(examples, "select count(*) from " + examples.Table("orders")).toLongLong(),
        {examples.File("orders_bad.txt")}, true);
}

// Values the databases would store changed: a date value with more than its format (a time
// after a date-only format, text after a time stamp) and a text with a NUL character inside.
// Each kind checks the whole date value before it is sent and rejects both such rows; the
// NUL is kept whole where the column holds it (SQLite) and rejected on the servers, never
// cut. Nothing is lost.
TEST_P(KindsImportIT, DatesWithMoreThanTheirFormatAndNulCharactersAreNeverStoredChanged) {
    TExampleCopy examples(Prefix("n"));
    CreateTables(examples);
    examples.Write("orders.csv",
                   QByteArray("\xEF\xBB\xBForder_id;order_date;customer;amount;discount;shipped_at\r\n"
                              "3001;15/01/2024;First;1;0;2024-01-16 08:30:00\r\n"
                              "3002;15/01/2024 10:30;Time After Date;2;0;2024-01-16 08:30:00\r\n"
                              "3003;16/01/2024;Trailing Text;3;0;2024-01-16 08:30:00 UTC\r\n"
                              "3004;17/01/2024;A") +
                       QByteArray(1, '\0') +
                       QByteArray("B;4;0;2024-01-18 08:30:00\r\n"
                                  "3005;18/01/2024;Last;5;0;2024-01-19 08:30:00\r\n"));
    const QString log = examples.File("run.log");
    const TRunResult run = RunTavrine(
        LogonArgs(examples) + QStringList{"session=orders.ldr", "logfile=" + log}, examples.Path());
    EXPECT_EQ(run.ExitCode, 1) << ReadLogFile(log).toStdString();
    const QString table = examples.Table("orders");
    QStringList bad = BadFileLines(examples.File("orders_bad.txt"));
    for (QString& line : bad) line = line.section(u',', 0, 0).remove(u'"');
    if (IsSqlite()) {
        EXPECT_EQ(bad, QStringList({"3002", "3003"}));
        EXPECT_EQ(Select(examples, "select order_id, order_date, hex(customer) from " + table +
                                       " order by order_id"),
                  "3001|2024-01-15|4669727374\n3004|2024-01-17|410042\n3005|2024-01-18|4C617374");
    } else {
        EXPECT_EQ(bad, QStringList({"3002", "3003", "3004"}));
        EXPECT_EQ(Select(examples, "select order_id, order_date, customer from " + table +
                                       " order by order_id"),
                  "3001|2024-01-15|First\n3005|2024-01-18|Last");
        EXPECT_TRUE(ReadLogFile(log).contains("NUL character")) << ReadLogFile(log).toStdString();
    }
    // The rejected values are named as they are in the file.
    const QString text = ReadLogFile(log);
    for (const char* value : {"15/01/2024 10:30", "2024-01-16 08:30:00 UTC"})
        EXPECT_TRUE(text.contains(QLatin1String(value))) << value << "\n" << text.toStdString();
    ExpectEveryRowAccountedFor(SourceFileRows(examples.File("orders.csv"), true),
                               Select(examples, "select count(*) from " + table).toLongLong(),
                               {examples.File("orders_bad.txt")}, true);
}

// Five kinds of bad rows: a text too long for its column, a number out of its column's
// range, a day the calendar does not have, an empty key, and a key given twice. The dry run
// finds exactly those rows and touches nothing; the import then rejects exactly those, and
// the reject log names each with its line, stage and, where the database refused it, its
// code. SQLite keeps declared sizes only through the table's checks.
TEST_P(KindsImportIT, FiveKindsOfBadRowsInTheDryRunAndInTheRejectLog) {
    TExampleCopy examples(Prefix("f"));
    if (IsSqlite()) {
        QByteArray script = ReadFileBytes(examples.File("create_tables.sql"));
        // "integer primary key" would number a row without a key itself.
        script.replace("order_id integer not null primary key", "order_id int not null primary key");
        script.replace("customer varchar(60),",
                       "customer varchar(60) check (length(customer) <= 60),");
        script.replace("discount decimal(5,2),",
                       "discount decimal(5,2) check (discount > -1000 and discount < 1000),");
        examples.Write("create_tables.sql", script);
    }
    CreateTables(examples);
    const QString orders = examples.Table("orders");
    const QByteArray good = "order_id;order_date;customer;amount;discount;shipped_at\r\n"
                            "3001;05/04/2024;Ivy Nakamura;120,00;0,05;2024-04-06 09:00:00\r\n"
                            "3005;10/04/2024;Lea Roth;19,99;N/A;\r\n";
    const QByteArray bad = "order_id;order_date;customer;amount;discount;shipped_at\r\n"
                           "3001;05/04/2024;Ivy Nakamura;120,00;0,05;2024-04-06 09:00:00\r\n"
                           "3002;06/04/2024;" + QByteArray(61, 'x') +
                           ";10,00;0,00;2024-04-07 10:00:00\r\n"
                           "3003;07/04/2024;Out Of Range;75,50;12345,67;2024-04-08 12:30:00\r\n"
                           "3004;31/04/2024;Bad Date;5,00;0,00;2024-04-09 08:00:00\r\n"
                           ";08/04/2024;No Key;19,99;0,10;2024-04-10 08:00:00\r\n"
                           "3001;09/04/2024;Duplicate Key;5,00;0,00;2024-04-11 08:00:00\r\n"
                           "3005;10/04/2024;Lea Roth;19,99;N/A;\r\n";
    const QStringList badLines = {"3|customer", "4|discount", "5|order_date", "6|order_id",
                                  "7|order_id"};
    // line|field of every rejected row of a reject log's lines (header first).
    auto brief = [](const QStringList& lines) {
        QStringList rows;
        for (const QString& line : lines.mid(1)) {
            const QStringList f = line.mid(1, line.size() - 2).split("\",\"");
            rows << (f.size() >= 10 ? f[1] + '|' + f[4] : line);
        }
        return rows;
    };
    const QString outside = examples.File("../" + Prefix("f") + "check.log");
    auto listing = [&] { return QDir(examples.Path()).entryList(QDir::Files, QDir::Name); };

    // 1. The dry run of a clean file passes; of the bad one, it names the five rows and
    //    fails; neither writes anything.
    examples.Write("orders.csv", good);
    QStringList before = listing();
    TRunResult run = RunTavrine(
        LogonArgs(examples) + QStringList{"session=orders.ldr", "check=1", "logfile=" + outside},
        examples.Path());
    EXPECT_EQ(run.ExitCode, 0) << ReadLogFile(outside).toStdString();
    EXPECT_TRUE(ReadLogFile(outside).contains("Dry run passed: all 2 rows would be imported."));
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(Select(examples, "select count(*) from " + orders), "0");

    examples.Write("orders.csv", bad);
    QFile::remove(outside);
    before = listing();
    run = RunTavrine(
        LogonArgs(examples) + QStringList{"session=orders.ldr", "check=1", "logfile=" + outside},
        examples.Path());
    const QString report = ReadLogFile(outside);
    EXPECT_EQ(run.ExitCode, 1) << report.toStdString();
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(Select(examples, "select count(*) from " + orders), "0");
    EXPECT_TRUE(report.contains("Dry run failed: 5 of 7 rows would be rejected.")) << report.toStdString();
    QStringList reportLines;
    for (QString line : report.split(QRegularExpression("\r?\n"))) {
        const qsizetype at = line.indexOf("\"");
        if (at >= 0 && line.contains("orders.csv\",\"")) reportLines << line.mid(at);
    }
    EXPECT_EQ(brief(QStringList{"header"} + reportLines), badLines) << report.toStdString();
    for (const char* column : {"customer", "discount", "order_date", "order_id"})
        EXPECT_TRUE(report.contains(QLatin1String("Column ") + QLatin1String(column)))
            << column;

    // 2. The import rejects the same five rows, each in the reject log once (a value refused
    //    before it is sent comes before the rows of a group the database refused); nothing
    //    is lost.
    const QString log = examples.File("run.log");
    run = RunTavrine(LogonArgs(examples) + QStringList{"session=orders.ldr", "logfile=" + log},
                     examples.Path());
    EXPECT_EQ(run.ExitCode, 1) << ReadLogFile(log).toStdString();
    const QStringList rejects = QString::fromUtf8(ReadFileBytes(examples.File("orders_rejects.csv")))
                                    .split("\r\n", Qt::SkipEmptyParts);
    QStringList rejected = brief(rejects);
    rejected.sort();
    EXPECT_EQ(rejected, badLines) << rejects.join("\n").toStdString();
    for (const QString& line : rejects.mid(1)) {
        const QStringList f = line.mid(1, line.size() - 2).split("\",\"");
        ASSERT_GE(f.size(), 10) << line.toStdString();
        EXPECT_TRUE(f[6] == "write" || f[6] == "convert") << line.toStdString();
        // What the database refused carries its code.
        if (f[6] == "write") EXPECT_FALSE(f[7].isEmpty() && f[8].isEmpty()) << line.toStdString();
    }
    EXPECT_EQ(Select(examples, "select order_id from " + orders + " order by order_id"),
              "3001\n3005");
    ExpectEveryRowAccountedFor(SourceFileRows(examples.File("orders.csv"), true),
                               Select(examples, "select count(*) from " + orders).toLongLong(),
                               {examples.File("orders_bad.txt")}, true);
}

// The upsert example: existing keys updated, new ones inserted.
TEST_P(KindsImportIT, UpsertSessionUpdatesKnownKeysAndInsertsNewOnes) {
    TExampleCopy examples(Prefix("u"));
    CreateTables(examples);
    const QString log = examples.File("run.log");
    const TRunResult run = RunTavrine(
        LogonArgs(examples) + QStringList{"session=prices.ldr", "logfile=" + log}, examples.Path());
    EXPECT_EQ(run.ExitCode, GetParam().UpsertExitCode) << ReadLogFile(log).toStdString();
    EXPECT_EQ(Select(examples, "select * from " + examples.Table("prices") + " order by sku"),
              QLatin1String(GetParam().UpsertRows));
    // The file's rows are those of its date (the others were there before).
    ExpectEveryRowAccountedFor(SourceFileRows(examples.File("prices.csv"), true),
                               Select(examples, "select count(*) from " + examples.Table("prices") +
                                                    " where valid_from = '2024-05-01'")
                                   .toLongLong(),
                               {examples.File("prices_bad.txt")}, true);
}

// A batch file made for a session runs it: the logon, with its kind, travels in the
// session file.
TEST_P(KindsImportIT, BatchFileRunsItsSessionOnItsKind) {
    TExampleCopy examples(Prefix("b"));
    CreateTables(examples);
    std::unique_ptr<TDBLogonOption> logon = LogonOption(examples);
    int exitCode = -1;
    QString logFile;
    ASSERT_NO_FATAL_FAILURE(RunSessionBatchFile(logon.get(), examples.File("orders.ldr"),
                                                examples.Path(), &exitCode, &logFile));
    EXPECT_EQ(exitCode, 0) << ReadLogFile(logFile).toStdString();
    EXPECT_EQ(Select(examples, "select count(*) from " + examples.Table("orders")), "8");
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindsImportIT, ::testing::ValuesIn(KindCases),
                         [](const ::testing::TestParamInfo<TKindCase>& info) {
                             return std::string(info.param.Kind);
                         });

// A kind nobody knows is refused before anything runs; it is named in the log.
TEST(KindsImport, UnknownKindEndsWithExitCode2) {
    TTestDir dir;
    const QString log = dir.File("run.log");
    const TRunResult run = RunTavrine(
        {"dbtype=Oracle", "server=x", "sql=" + dir.Write("s.sql", "select 1"), "logfile=" + log});
    EXPECT_EQ(run.ExitCode, 2);
    const QString text = ReadLogFile(log);
    EXPECT_TRUE(text.contains("[error]\tUnknown DB type: Oracle (known: DB2, Postgres, Sqlite)"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("start execute sql."));
}

}  // namespace
