// The SQLite and PostgreSQL kinds beside DB2: classes found by name, the kind a user names,
// logon options, SQLite's dialect, dictionary and table structure against real database
// files, and the date format parsers' formats and values.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "base/UIniFile.h"
#include "db/UDBDictionary.h"
#include "db/UDBHelper.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/UPasswordCipher.h"
#include "db/UTableStruct.h"
#include "db/UUniDBWriter.h"
#include "db/db2/UDB2DBLogonOption.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "db/postgres/UPostgresDBHelper.h"
#include "db/postgres/UPostgresDBLogonOption.h"
#include "db/postgres/UPostgresDateFormatParser.h"
#include "db/sqlite/USqliteDBLogonOption.h"
#include "db/sqlite/USqliteDateFormatParser.h"
#include "formats/UDateFormatParser.h"
#include "session/UTableDestOptions.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"

namespace {

TEST(KindsTest, EveryKindCreatesItsClassesByName) {
    struct TCase {
        const char* Kind;
        const char* Provider;
        const char* Helper;
        const char* Parser;
        const char* Option;
    } cases[] = {
        {"DB2", "DB2", "TDB2DBHelper", "TDB2DateFormatParser", "TDB2DBLogonOption"},
        {"Postgres", "PostgreSQL", "TPostgresDBHelper", "TPostgresDateFormatParser",
         "TPostgresDBLogonOption"},
        {"Sqlite", "SQLite", "TSqliteDBHelper", "TSqliteDateFormatParser", "TSqliteDBLogonOption"},
    };
    for (const TCase& c : cases) {
        const QString kind = QLatin1String(c.Kind);
        // The test takes ownership of each created helper and parser through unique_ptr, so every
        // iteration frees its own objects.
        std::unique_ptr<TDBHelper> helper(TDBObjectFactory::CreateDBHelper(kind));
        EXPECT_EQ(helper->ClassName(), QLatin1String(c.Helper));
        std::unique_ptr<TDateFormatParser> parser(
            TDBConvertObjectFactory::CreateDateFormatParser(kind));
        EXPECT_EQ(parser->ClassName(), QLatin1String(c.Parser));
        // The logon finds the provider by the kind's provider name.
        TDBLogon logon(kind);
        EXPECT_EQ(logon.Connection()->ProviderName, QLatin1String(c.Provider));
        EXPECT_EQ(logon.GetLogonOption()->ClassName(), QLatin1String(c.Option));
        // Checks the round trip: the option reports the kind it was made for, and
        // KindOfProviderName maps the provider name back to it, e.g. "PostgreSQL" back to
        // "Postgres".
        EXPECT_EQ(logon.GetLogonOption()->GetDBType(), kind);
        EXPECT_EQ(KindOfProviderName(logon.Connection()->ProviderName), kind);
    }
}

// Resolution ignores letter case and outer blanks and takes aliases: " DB2 " gives "DB2", "PG" and
// "postgresql" give "Postgres", and "SQLite3" gives "Sqlite".
TEST(KindsTest, ANamedKindIsResolvedOrRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"db2", "DB2"},           {" DB2 ", "DB2"},
        {"Postgres", "Postgres"}, {"postgresql", "Postgres"},
        {"PG", "Postgres"},       {"sqlite", "Sqlite"},
        {"SQLite3", "Sqlite"}};
    // The streamed text names the input that failed in the test output.
    for (const auto& [text, kind] : cases)
        EXPECT_EQ(TDBObjectFactory::ResolveKind(QLatin1String(text)), QLatin1String(kind)) << text;
    // An empty name takes the second argument as the kind.
    EXPECT_EQ(TDBObjectFactory::ResolveKind(QString(), QStringLiteral("Sqlite")),
              QStringLiteral("Sqlite"));
    // An unknown name must throw, so reaching FAIL means it was accepted; the message lists the
    // known kinds in this order, so a new kind changes the expected text.
    try {
        TDBObjectFactory::ResolveKind(QStringLiteral("Oracle"));
        FAIL() << "an unknown kind was taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Unknown DB type: Oracle (known: DB2, Postgres, Sqlite)"));
    }
}

TEST(KindsTest, LogonOptionsOfTheNewKindsInIniSectionsAndOnTheCommandLine) {
    TTestDir dir;
    const QString file = dir.File(QStringLiteral("job.ldr"));

    // SQLite: the file path, made absolute on the command line; "database" as fallback.
    TSqliteDBLogonOption sqlite;
    // A relative path given with the plain "database" key is made absolute against the current
    // directory.
    sqlite.LoadFromCmdParams({QStringLiteral("database=data/x.db")});
    EXPECT_EQ(sqlite.Database, QDir::current().absoluteFilePath(QStringLiteral("data/x.db")));
    // With both keys given, the "sqlite_" key wins. Its value loses its outer blanks but keeps the
    // inner one: " /tmp/a b.db " becomes "/tmp/a b.db".
    sqlite.LoadFromCmdParams(
        {QStringLiteral("sqlite_database= /tmp/a b.db "), QStringLiteral("database=other.db")});
    EXPECT_EQ(sqlite.Database, QStringLiteral("/tmp/a b.db"));
    // The command-line text begins with a blank and the kind. Each value is quoted, so the blank
    // inside the path survives.
    EXPECT_EQ(sqlite.GetCmdParams(),
              QStringLiteral(" dbtype=\"Sqlite\" sqlite_database=\"/tmp/a b.db\""));
    // The Postgres section is later saved into the same file, and the check that TargetDB still
    // reads Sqlite relies on this section.
    sqlite.SaveToIni(file, QStringLiteral("TargetDB"));
    TSqliteDBLogonOption sqliteBack;
    sqliteBack.LoadFromIni(file, QStringLiteral("TargetDB"));
    EXPECT_EQ(sqliteBack.Database, sqlite.Database);
    // An empty file path fails validation, and ErrorMessage carries the text a user sees.
    sqliteBack.Database.clear();
    EXPECT_FALSE(sqliteBack.Validate());
    EXPECT_EQ(sqliteBack.ErrorMessage, QStringLiteral("Please choose/enter the database file."));

    // PostgreSQL: "pg_" keys, then the plain ones; "server" names the database as for DB2.
    TPostgresDBLogonOption pg;
    // Plain keys fill username and database; "server" fills Database. Keys not given keep their
    // defaults.
    pg.LoadFromCmdParams({QStringLiteral("username=u"), QStringLiteral("pg_password=p$w\"d"),
                          QStringLiteral("server=sales")});
    EXPECT_EQ(pg.Username, QStringLiteral("u"));
    EXPECT_EQ(pg.Password, QStringLiteral("p$w\"d"));
    EXPECT_EQ(pg.Database, QStringLiteral("sales"));
    EXPECT_EQ(pg.Hostname, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(pg.Port, QStringLiteral("5432"));
    EXPECT_EQ(pg.UseUnicode, QStringLiteral("True"));
    // Here pg_database comes before server, yet Database becomes "a", so the prefixed key outranks
    // the plain one. "FALSE" is stored lower-cased as "false".
    pg.LoadFromCmdParams({QStringLiteral("pg_database=a"), QStringLiteral("server=b"),
                          QStringLiteral("pg_hostname=db.local"), QStringLiteral("port=6543"),
                          QStringLiteral("pg_unicode=FALSE")});
    EXPECT_EQ(pg.Database, QStringLiteral("a"));
    EXPECT_EQ(pg.Hostname, QStringLiteral("db.local"));
    EXPECT_EQ(pg.Port, QStringLiteral("6543"));
    EXPECT_EQ(pg.UseUnicode, QStringLiteral("false"));
    // Username and password are set again so the expected text below does not depend on what the
    // second load left in them.
    pg.Username = QStringLiteral("u");
    pg.Password = QStringLiteral("p$w\"d");
    // Every key is written with the pg_ prefix. In the password, $ and " get a backslash: p$w"d is
    // written as p\$w\"d.
    EXPECT_EQ(pg.GetCmdParams(),
              QStringLiteral(" dbtype=\"Postgres\" pg_username=\"u\" pg_password=\"p\\$w\\\"d\" "
                             "pg_database=\"a\" pg_hostname=\"db.local\" pg_port=\"6543\" "
                             "pg_unicode=\"false\""));
    // The section stores the kind under DBType and the password as EncryptPassword's output, not
    // as the plain text.
    pg.SaveToIni(file, QStringLiteral("PgDB"));
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadString(QStringLiteral("PgDB"), QStringLiteral("DBType"), QString()),
              QStringLiteral("Postgres"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("PgDB"), QStringLiteral("Password"), QString()),
              EncryptPassword(pg.Password));
    EXPECT_EQ(ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("DBType"), QString()),
              QStringLiteral("Sqlite"));
    // With Port removed from the section, loading falls back to the default 5432.
    ini.DeleteKey(QStringLiteral("PgDB"), QStringLiteral("Port"));
    TPostgresDBLogonOption pgBack;
    pgBack.LoadFromIni(file, QStringLiteral("PgDB"));
    EXPECT_EQ(pgBack.Password, pg.Password);
    EXPECT_EQ(pgBack.Database, QStringLiteral("a"));
    EXPECT_EQ(pgBack.Port, QStringLiteral("5432"));
    // AssignToConnection turns the port text into the connection's integer port. A port that is
    // not a number, such as "x1", throws.
    TUniConnection connection;
    pgBack.AssignToConnection(&connection);
    EXPECT_EQ(connection.Port, 5432);
    // The entry name has the form user@host:port:database.
    EXPECT_EQ(pgBack.GetEntryName(&connection), QStringLiteral("u@db.local:5432:a"));
    pgBack.Port = QStringLiteral("x1");
    EXPECT_THROW(pgBack.AssignToConnection(&connection), Exception);
}

// Parameters of columns that are not text are wrapped in CAST to the column's declared type,
// precision included. Text types and an empty type stay bare placeholders.
TEST(KindsTest, PostgresDialectCastsParametersOfColumnsThatAreNoTexts) {
    TPostgresDBHelper helper;
    const std::pair<const char*, const char*> cases[] = {
        {"int4", "CAST(:p AS int4)"},
        {"numeric(12,2)", "CAST(:p AS numeric(12,2))"},
        {"bool", "CAST(:p AS bool)"},
        {"varchar(60)", ":p"},  // a cast would cut a longer value without an error
        {"bpchar", ":p"},
        {"text", ":p"},
        {"", ":p"}};
    for (const auto& [type, expected] : cases)
        EXPECT_EQ(helper.GetParamPlaceholder(QStringLiteral("p"), QLatin1String(type)),
                  QLatin1String(expected))
            << type;
    // Each part is trimmed and double-quoted with its case kept: " s " and "T" give "s"."T".
    EXPECT_EQ(helper.QualifiedName(QStringLiteral(" s "), QStringLiteral("T")),
              QStringLiteral("\"s\".\"T\""));
    // LimitRows appends " limit n" to the statement.
    EXPECT_EQ(helper.LimitRows(QStringLiteral("select 1"), 5), QStringLiteral("select 1 limit 5"));
}

// The SQLite kind logged on to a database file through the factory, as the command line
// does it.
class SqliteKindTest : public ::testing::Test {
protected:
    // Each test gets a fresh database file in its own test directory, opened with the command-line
    // key a user would pass. ASSERT_TRUE ends the test if the logon fails.
    void SetUp() override {
        Factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
        ASSERT_TRUE(Factory->GetLogon()->LogonFromCmdParams(
            {QStringLiteral("sqlite_database=") + Dir.File(QStringLiteral("kinds.db"))}));
        // A raw pointer is kept, and the tests use it only while Factory is alive.
        Connection = Factory->GetConnection();
        // The integer primary key gives a key and generated column, the unique not-null code is
        // the upsert's conflict target, and the mixed types feed the type-mapping checks.
        Connection->ExecSQL(QStringLiteral(
            "create table orders (id integer primary key, code varchar(12) not null unique, "
            "amount decimal(10,2) default 0, seen timestamp, born date, note text)"));
    }

    // Each row comes back as its values joined by "|", with an empty value for NULL, e.g.
    // "3|A|9.25" or "2|B||".
    QStringList Rows(const QString& sql) { return QueryRows(Connection, sql); }

    // Declared before Factory, so it is destroyed after it.
    TTestDir Dir;
    std::unique_ptr<TDBObjectFactory> Factory;
    TUniConnection* Connection = nullptr;
};

TEST_F(SqliteKindTest, UpsertTextInsertsThenUpdatesByTheKey) {
    std::unique_ptr<TDBHelper> helper(TDBObjectFactory::CreateDBHelper(QStringLiteral("Sqlite")));
    // The schema of a session written for another kind does not get in the way.
    const QString sql = helper->GetMergeSql(
        QStringLiteral("public"), QStringLiteral("orders"),
        {QStringLiteral(":p_id_0"), QStringLiteral(":p_code_0"), QStringLiteral(":p_amount_0")},
        {QStringLiteral("id"), QStringLiteral("code"), QStringLiteral("amount")},
        QStringLiteral("code"));
    // The schema "public" is dropped, and the conflict key is left out of the update list. Every
    // other column takes excluded.<column>. The \r\n breaks are part of the expected text.
    EXPECT_EQ(sql, QStringLiteral("insert into \"orders\" (\"id\",\"code\",\"amount\") \r\n"
                                  "  values (:p_id_0,:p_code_0,:p_amount_0) \r\n"
                                  "on conflict (\"code\") do update set "
                                  "\"id\"=excluded.\"id\",\"amount\"=excluded.\"amount\""));
    // Prepared once, then executed for each row with new parameter values.
    TUniQuery upsert(Connection);
    upsert.SetSQL(sql);
    upsert.Prepare();
    // The third row reuses code "A", so it updates the first row instead of inserting: id becomes
    // 3 and amount 9.25, which leaves two rows.
    const std::tuple<int, const char*, double> rows[] = {
        {1, "A", 1.5}, {2, "B", 2.5}, {3, "A", 9.25}};
    for (const auto& [id, code, amount] : rows) {
        upsert.ParamByName(QStringLiteral("p_id_0"))->SetAsInteger(id);
        upsert.ParamByName(QStringLiteral("p_code_0"))->SetAsString(QLatin1String(code));
        upsert.ParamByName(QStringLiteral("p_amount_0"))->SetAsFloat(amount);
        upsert.Execute();
    }
    EXPECT_EQ(Rows(QStringLiteral("select id, code, amount from orders order by code")),
              QStringList({QStringLiteral("3|A|9.25"), QStringLiteral("2|B|2.5")}));
    // The key alone: nothing to update.
    EXPECT_TRUE(helper
                    ->GetMergeSql(QString(), QStringLiteral("orders"), {QStringLiteral(":k")},
                                  {QStringLiteral("code")}, QStringLiteral("code"))
                    .endsWith(QStringLiteral("on conflict (\"code\") do nothing")));
    EXPECT_EQ(helper->LimitRows(QStringLiteral("select * from orders"), 1),
              QStringLiteral("select * from orders limit 1"));
    EXPECT_EQ(Rows(helper->LimitRows(QStringLiteral("select code from orders order by 1"), 1)),
              QStringList({QStringLiteral("A")}));
    EXPECT_TRUE(Factory->GetLogon()->EnsureConnected());  // the kind's test query runs
}

TEST_F(SqliteKindTest, DictionaryAndTableStructureReadTheDatabaseFile) {
    TDBDictionary* dictionary = Factory->GetDictionary();
    // SQLite reports no schemas and "main" as the current schema. An empty schema still finds the
    // table.
    EXPECT_FALSE(dictionary->SupportsSchemas());
    EXPECT_EQ(dictionary->GetCurrentSchema(), QStringLiteral("main"));
    EXPECT_EQ(dictionary->GetTables(QStringLiteral("main")),
              QStringList({QStringLiteral("orders")}));
    std::unique_ptr<TTableInfo> info(dictionary->GetTableInfo(QString(), QStringLiteral("orders")));
    // All six created columns are listed.
    EXPECT_EQ(info->ColumnNames.size(), 6);
    EXPECT_EQ(info->ColumnTypes.Value(QStringLiteral("code")), QStringLiteral("varchar(12)"));
    EXPECT_EQ(info->ColumnTypes.Value(QStringLiteral("amount")), QStringLiteral("decimal(10,2)"));
    // Flags are text values: "-1" for set and "0" for not set. The integer primary key id is both
    // key and generated, while code is not generated.
    EXPECT_EQ(info->NotNullColumns.Value(QStringLiteral("code")), QStringLiteral("-1"));
    EXPECT_EQ(info->KeyColumns.Value(QStringLiteral("id")), QStringLiteral("-1"));
    EXPECT_EQ(info->GeneratedColumns.Value(QStringLiteral("id")), QStringLiteral("-1"));
    EXPECT_EQ(info->GeneratedColumns.Value(QStringLiteral("code")), QStringLiteral("0"));
    // Both the unique code and the primary key id count as unique columns, in this order.
    EXPECT_EQ(dictionary->GetUniqueColumns(QString(), QStringLiteral("orders")),
              QStringList({QStringLiteral("code"), QStringLiteral("id")}));

    // The table structure takes its date parser from the factory, so it gets the SQLite one.
    TDBTableStruct table;
    table.SetDBObjectFactory(Factory.get());
    EXPECT_EQ(table.DateFormatParser()->ClassName(), QStringLiteral("TSqliteDateFormatParser"));
    table.Schema = QStringLiteral("public");  // ignored: a SQLite file has no such schema
    table.TableName = QStringLiteral("orders");
    // FillStruct lists the columns in table order and maps declared types to field types: integer
    // to ftInteger, decimal to ftFloat, timestamp to ftDateTime, date to ftDate, text to ftString.
    table.FillStruct();
    EXPECT_EQ(table.WriteFieldNames, (QStringList{"id", "code", "amount", "seen", "born", "note"}));
    EXPECT_EQ(table.DBFieldTypes.Value(QStringLiteral("code")), QStringLiteral("varchar(12)"));
    EXPECT_EQ(table.FieldTypeOf(QStringLiteral("id")), ftInteger);
    EXPECT_EQ(table.FieldTypeOf(QStringLiteral("amount")), ftFloat);
    EXPECT_EQ(table.FieldTypeOf(QStringLiteral("seen")), ftDateTime);
    EXPECT_EQ(table.FieldTypeOf(QStringLiteral("born")), ftDate);
    EXPECT_EQ(table.FieldTypeOf(QStringLiteral("note")), ftString);
}

// A field map that spells the table's names in another letter case (SQLite's catalogue
// ignores case) still finds each column's type: numbers and dates are converted, or the row
// is rejected, never stored as the raw text. Both strategies.
TEST_F(SqliteKindTest, FieldNamesInAnotherCaseKeepTheirColumnTypes) {
    TDBConvertObjectFactory convert;
    convert.SetConnection(Connection);
    // Row 1 has a comma-decimal amount (1.234,50 stored as 1234.5) and a date in the given format.
    // Row 2 has "N/A" values that are stored as NULL. Row 3's "abc" amount and row 4's "hello"
    // date are rejected.
    const QList<QStringList> rows = {{"1", "A", "1.234,50", "15/01/2024"},
                                     {"2", "B", "N/A", "N/A"},
                                     {"3", "C", "abc", "16/01/2024"},
                                     {"4", "D", "7,25", "hello"}};
    // The table is emptied before each load type, so both passes must give the same two rows.
    for (const char* loadType : {"Append", "Upsert"}) {
        Connection->ExecSQL(QStringLiteral("delete from orders"));
        auto dest =
            TableDest(Factory.get(), &convert, QStringLiteral("public"), QStringLiteral("orders"),
                      QLatin1String(loadType), QStringLiteral("CODE"));
        // Every field name differs in case from its column, and only BORN gets a date format.
        dest->AddFieldAsStored({"ID", "", ""});
        dest->AddFieldAsStored({"CODE", "", ""});
        dest->AddFieldAsStored({"Amount", "", ""});
        dest->AddFieldAsStored({"BORN", "DD/MM/YYYY", ""});
        TUniDBWriter* writer = PreparedWriter(dest.get());
        ASSERT_NE(writer, nullptr);
        const TWriteLog log = WriteRows(writer, rows);
        // A bad row may be counted as rejected or as a set error, so the test sums both kinds.
        EXPECT_EQ(log.Rejected + log.SetErrors.size(), 2) << loadType;
        EXPECT_EQ(Rows(QStringLiteral("select id, code, amount, born from orders order by id")),
                  QStringList({"1|A|1234.5|2024-01-15", "2|B||"}))
            << loadType;
    }
}

// A date format that is not one of the table's (written for the other kinds' conversion
// functions) converts on SQLite too; a value it does not read is a rejected row, never
// text in the date column.
TEST_F(SqliteKindTest, DatesInAFormatOutsideTheTableAreConvertedOrRejected) {
    TDBConvertObjectFactory convert;
    convert.SetConnection(Connection);
    auto dest = TableDest(Factory.get(), &convert, QStringLiteral("public"),
                          QStringLiteral("orders"), QStringLiteral("Append"));
    dest->AddFieldAsStored({"id", "", ""});
    dest->AddFieldAsStored({"code", "", ""});
    dest->AddFieldAsStored({"born", "MON DD YYYY", ""});
    // "Jan 1 2000" converts. "hello" and "Feb 29 2001" (no such day in 2001) are rejected, and
    // "N/A" stores NULL.
    const TWriteLog log = WriteRows(PreparedWriter(dest.get()), {{"1", "A", "Jan 1 2000"},
                                                                 {"2", "B", "hello"},
                                                                 {"3", "C", "Feb 29 2001"},
                                                                 {"4", "D", "N/A"}});
    EXPECT_EQ(log.Rejected + log.SetErrors.size(), 2);
    EXPECT_EQ(Rows(QStringLiteral("select id, born from orders order by id")),
              QStringList({"1|2000-01-01", "4|"}));
}

// One transaction for the run (SQLite's commit interval): when its commit fails (here the
// disk is full), none of its rows is in the table, and the writer hands every one of them
// back as a lost row, as its source values, for the bad file (enough rows that they wait
// on disk rather than in memory).
TEST_F(SqliteKindTest, RowsOfACommitThatFailsAreHandedBackAsLostRows) {
    TDBConvertObjectFactory convert;
    convert.SetConnection(Connection);
    auto dest = TableDest(Factory.get(), &convert, QStringLiteral("public"),
                          QStringLiteral("orders"), QStringLiteral("Append"));
    dest->AddFieldAsStored({"id", "", ""});
    dest->AddFieldAsStored({"code", "", ""});
    TUniDBWriter* writer = PreparedWriter(dest.get());
    // The calls run in this order: BeforeWork once, then NewRecord, SetValue by field index and
    // Write for each row, and FlushBatch, TakeLostRows and AfterWork at the end.
    writer->BeforeWork();
    const int rows = 40000;
    for (int id = 1; id <= rows; ++id) {
        writer->NewRecord();
        writer->SetValue(0, QString::number(id));
        // The double quote in each code checks the quoting of lost rows: c"1 comes back as "c""1".
        writer->SetValue(1, QStringLiteral("c\"%1").arg(id));
        writer->Write();
    }
    // The file's size before the flush becomes the limit, so the commit cannot grow the file and
    // fails.
    const qint64 size = QFileInfo(Dir.File(QStringLiteral("kinds.db"))).size();
    {
        // Scoped to this block, so only the flush runs under the limit.
        TFileSizeLimit limit(size);
        EXPECT_THROW(writer->FlushBatch(), Exception);
    }
    QString lost;
    EXPECT_EQ(writer->TakeLostRows(lost), rows);
    const QStringList lines = lost.split(QStringLiteral("\r\n"));
    // Rows are joined by \r\n with no trailing break; a trailing break would make split return one
    // line more.
    ASSERT_EQ(lines.size(), rows);
    EXPECT_EQ(lines.first(), QStringLiteral("\"1\",\"c\"\"1\""));
    EXPECT_EQ(lines.last(), QStringLiteral("\"40000\",\"c\"\"40000\""));
    QString again;
    // Taking the lost rows empties them, so a second call returns 0.
    EXPECT_EQ(writer->TakeLostRows(again), 0);
    writer->AfterWork();
    // No row of the failed transaction reached the table.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from orders")), QStringList({"0"}));
}

TEST_F(SqliteKindTest, AFailedLogonNamesTheKindAndFallsBackToNothing) {
    TDBObjectFactory other(QStringLiteral("Sqlite"));
    // 4096 bytes of 'x' are not a SQLite database, so the logon must fail.
    const QString notADatabase = Dir.Write(QStringLiteral("notes.txt"), QByteArray(4096, 'x'));
    try {
        other.GetLogon()->LogonFromCmdParams({QStringLiteral("sqlite_database=") + notADatabase});
        FAIL() << "logged on to a text file";
    } catch (const EDatabaseError& e) {
        // Only the message's start (with the path) and end (with the kind) are checked. The
        // driver's text between them is left free.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Can not via cmd login database ") +
                                           notADatabase + QStringLiteral(". ")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral(" (DBType: Sqlite)")))
            << e.Message().toStdString();
    }
    // The failed logon leaves the factory's logon unconnected.
    EXPECT_FALSE(other.GetLogon()->IsConnected());
}

TEST(SqliteDateFormatParserTest, ValuesBecomeIsoTextsInTheShapeOfTheirFormat) {
    // A fixed English/US locale lets month names such as Oct and Feb read the same on any machine.
    TSqliteDateFormatParser parser{QLocale(QLocale::English, QLocale::UnitedStates)};
    struct TCase {
        const char* Setting;  // catalogue names as sessions of every kind store them
        const char16_t* Value;
        const char16_t* Expected;
    } cases[] = {
        {"DD/MM/YYYY", u"31/12/2014", u"2014-12-31"},
        {"dd/mm/yyyy", u" \"13/02/2014\" ", u"2014-02-13"},
        {"YYYY-MM-DD HH24:MI:SS", u"2014-01-02 10:11:12", u"2014-01-02 10:11:12"},
        {"YYYY-MM-DD HH24:MI:SS.FF6", u"2014-01-02 10:11:12.123456", u"2014-01-02 10:11:12.123"},
        {"DD/MON/YYYY:HH24:MI:SS TZR", u"10/Oct/2000:13:55:36 -0700", u"2000-10-10 13:55:36"},
        {"MM/DD/YY HH:MI:SS AM", u"12/31/14 10:11:12 PM", u"2014-12-31 22:11:12"},
        {"HH24:MI:SS", u"10:11:12", u"10:11:12"},
        {"Excel Date", u"41640", u"2014-01-01"},
        {"Excel DateTime", u"41640.75", u"2014-01-01 18:00:00"},
        {"Auto Detect", u"Feb 03, 2014", u"2014-02-03"},
        {"Detect Per Record", u"2014-01-02T03:04:05.678Z", u"2014-01-02 03:04:05.678"},
        {"Auto Detect", u"2014-01-02t03:04:05.678z", u"2014-01-02 03:04:05.678"},
        {"Excel Date", u"'21'", u"1900-01-20"},
        {"YYYY-MM-DD", u"1900-01-01", u"1900-01-01"},  // the fallback date, given for real
        // Formats outside the table, read by their elements.
        {"MON DD YYYY", u"Jan 1 2000", u"2000-01-01"},
        {"MON DD YYYY", u"DECEMBER  31 1999", u"1999-12-31"},
        {"DD.MM.YYYY HH24:MI", u"05.03.2024 17:45", u"2024-03-05 17:45:00"},
        {"YYYYMMDD", u"20240115", u"2024-01-15"},
        {"HH12:MI AM", u"07:05 pm", u"19:05:00"},
        {"DY, DD-MON-YY", u"Thu, 15-feb-24", u"2024-02-15"},
        {"YYYY/MM/DD\"T\"HH24.MI.SS.FF2", u"2024/01/02\"T\"03.04.05.67",
         u"2024-01-02 03:04:05.670"},
    };
    // The result takes the shape of the format: date only, date with time, or time only. FF6 keeps
    // milliseconds (123456 gives .123), and TZR is read but its offset is not applied (-0700
    // leaves 13:55:36). PM turns 10 into 22, and Excel serial 41640.75 adds three quarters of a
    // day as 18:00:00.
    for (const TCase& c : cases)
        EXPECT_EQ(parser.PrepareValue(QString::fromUtf16(c.Value), QLatin1String(c.Setting)),
                  QString::fromUtf16(c.Expected))
            << c.Setting;
    // A value that its format does not read is an error, not the date 1900-01-01.
    const std::pair<const char*, const char16_t*> wrong[] = {
        {"DD/MM/YYYY", u"2014-12-31"},    {"YYYY-MM-DD", u"31/02/2014"},
        {"DD/MM/YYYY", u"31/02/2014"},    {"Auto Detect", u"next week"},
        {"MON DD YYYY", u"hello"},        {"MON DD YYYY", u"Jan 32 2000"},
        {"MON DD YYYY", u"Jan 1 2000 x"}, {"HH24:MI", u"24:00"},
        {"my own format", u"soon"},       {"YYYY-MM-DD TZR", u"2024-01-01 +01:00"},
        {"HH12:MI AM", u"13:05 PM"}};
    // Every case must throw, for reasons such as a day that does not exist (31/02), an hour out of
    // range (24:00), text left over (" x"), a format the parser does not know, or a PM hour above
    // 12.
    for (const auto& [setting, value] : wrong)
        EXPECT_THROW(parser.PrepareValue(QString::fromUtf16(value), QLatin1String(setting)),
                     Exception)
            << setting;
}

TEST(PostgresDateFormatParserTest, FormatsAndValuesForToTimestamp) {
    TPostgresDateFormatParser parser{QLocale(QLocale::English, QLocale::UnitedStates)};
    // ToSqlFormat upper-cases the setting. A bare hh becomes HH12 when AM is present and HH24
    // otherwise. Any run of f becomes FF6, TZR is dropped, and Excel DateTime maps to the ISO
    // date-time pattern.
    const std::pair<const char*, const char*> formats[] = {
        {"hh24:mi:ss", "HH24:MI:SS"},
        {"mm/dd/yy hh:mi:ss AM", "MM/DD/YY HH12:MI:SS AM"},
        {"yyyy-mm-dd hh:mi", "YYYY-MM-DD HH24:MI"},
        {"yyyy-mm-dd hh24:mi:ss.fffffffff", "YYYY-MM-DD HH24:MI:SS.FF6"},
        {"yyyy-mm-dd hh24:mi:ss.ffffffTZR", "YYYY-MM-DD HH24:MI:SS.FF6"},
        {"Excel DateTime", "YYYY-MM-DD HH24:MI:SS"},
        {"Auto Detect", "AUTO DETECT"}};
    for (const auto& [setting, expected] : formats)
        EXPECT_EQ(parser.ToSqlFormat(QLatin1String(setting)), QLatin1String(expected)) << setting;
    // A nine-digit fraction is cut to six digits: 987654321 becomes 987654.
    EXPECT_EQ(parser.PrepareValue(QStringLiteral("2014-01-02 10:11:12.987654321"),
                                  QStringLiteral("YYYY-MM-DD HH24:MI:SS.FF9")),
              QStringLiteral("2014-01-02 10:11:12.987654"));
    // The T separator is read, the +02:00 offset is dropped with the clock time kept, and the
    // one-digit fraction stays .5.
    EXPECT_EQ(parser.PrepareValue(QStringLiteral("2014-01-02T10:11:12.5+02:00"),
                                  QStringLiteral("yyyy-mm-ddThh24:mi:ss.fTZR")),
              QStringLiteral("2014-01-02 10:11:12.5"));
}

}  // namespace
