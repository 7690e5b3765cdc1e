// The table writers and table creators of every kind from one set of cases: strategies,
// rejected rows, value conversion, upsert, replace, created tables. DB2 and PostgreSQL run
// on the test server (DB2 through its compatibility schema), SQLite on a database file.
// PostgreSQL runs twice: appends and replaces with COPY (its default), and with COPY turned
// off in config.ini (value lists, as DB2).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <functional>
#include <memory>

#include "base/UAppConfig.h"
#include "base/URttiUtil.h"
#include "db/UDBDictionary.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/UDBWriteExecutor.h"
#include "db/USqlExecutor.h"
#include "db/UTableCreator.h"
#include "db/UUniDBWriter.h"
#include "db/odbc/UUniConnection.h"
#include "session/UTableDestOptions.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"

namespace {

class KindWriterIT : public ::testing::TestWithParam<const char*> {
protected:
    QString Kind() const {
        return IsCopyOff() ? QStringLiteral("Postgres") : QLatin1String(GetParam());
    }
    bool IsSqlite() const { return Kind() == QLatin1String("Sqlite"); }
    bool IsDB2() const { return Kind() == QLatin1String("DB2"); }
    bool IsCopyOff() const { return QLatin1String(GetParam()) == QLatin1String("PostgresNoCopy"); }
    // The strategy of appends and replaces.
    QString GroupStrategy() const {
        if (IsSqlite()) return QStringLiteral("one_by_one");
        return QLatin1String(GetParam()) == QLatin1String("Postgres")
                   ? QStringLiteral("copy")
                   : QStringLiteral("values_array");
    }

    void SetUp() override {
        // Before the logon, which reads config.ini first.
        if (IsCopyOff()) {
            PointDb2AtTestServer();
            AppConfig().SetValue(QStringLiteral("PostgreSQL"), QStringLiteral("BulkCopy"),
                                 QStringLiteral("0"));
        }
        Factory = std::make_unique<TDBObjectFactory>(Kind());
        Admin.reset(TDBObjectFactory::CreateConnection(Kind()));
        if (IsSqlite()) {
            const QString file = Dir.File(QStringLiteral("writer.db"));
            ASSERT_TRUE(Factory->GetLogon()->LogonFromCmdParams(
                {QStringLiteral("sqlite_database=") + file}));
            Admin->Database = file;
        } else {
            ASSERT_TRUE(Factory->GetLogon()->LogonFromCmdParams(IsDB2() ? Db2TestCmdParams()
                                                                        : PgTestCmdParams()));
            Admin->Server = TPgTestServer::Host();
            Admin->Port = TPgTestServer::Port();
            Admin->Database = TPgTestServer::Database();
            Admin->Username = TPgTestServer::User();
            Admin->Password = TPgTestServer::Password();
        }
        Admin->Connect();
        Convert.SetConnection(Factory->GetConnection());
        if (!IsSqlite()) {
            Admin->ExecSQL(QStringLiteral("drop schema if exists ") + Schema() +
                           QStringLiteral(" cascade"));
            Admin->ExecSQL(QStringLiteral("create schema ") + Schema());
        }
    }
    void TearDown() override {
        AppConfig().SetValue(QStringLiteral("PostgreSQL"), QStringLiteral("BulkCopy"),
                             QStringLiteral("1"));
        if (!IsSqlite() && Admin && Admin->Connected())
            Admin->ExecSQL(QStringLiteral("drop schema if exists ") + Schema() +
                           QStringLiteral(" cascade"));
    }
    // PostgreSQL: a schema of this process (ctest runs the cases in parallel); SQLite has
    // none and leaves the name out of its statements.
    static QString Schema() {
        return QStringLiteral("kw") + QString::number(QCoreApplication::applicationPid());
    }
    QString Table(const QString& name) const { return IsSqlite() ? name : Schema() + u'.' + name; }

    void CreateTable(const QString& name, const QString& columns) {
        Admin->ExecSQL(QStringLiteral("create table ") + Table(name) + QStringLiteral(" (") +
                       columns + u')');
    }

    // One line per row, fields joined by "|" (null as empty); numbers written alike for
    // both kinds (1.50 and 1.5 are the same number).
    QStringList Rows(const QString& sql) {
        return QueryRows(Admin.get(), sql, QString(), [](const QString& text) {
            bool number = false;
            const double d = text.toDouble(&number);
            return number ? QString::number(d, 'g', 15) : text;
        });
    }

    std::unique_ptr<TTableDestOptions> Dest(const QString& table, const QString& loadType,
                                            const QString& key = {}) {
        return TableDest(Factory.get(), &Convert, IsSqlite() ? QStringLiteral("public") : Schema(),
                         table, loadType, key);
    }

    TTestDir Dir;
    std::unique_ptr<TDBObjectFactory> Factory;
    std::unique_ptr<TUniConnection> Admin;
    TDBConvertObjectFactory Convert;
};

TEST_P(KindWriterIT, AppendWritesTheGoodRowsAndRejectsEachBadOne) {
    CreateTable(QStringLiteral("w_append"),
                QStringLiteral("id integer primary key, name varchar(40), amount decimal(10,2)"));
    // Rows 3, 57 and 230 repeat the key of row 1.
    QList<QStringList> rows;
    for (int id = 1; id <= 250; ++id) {
        const bool bad = id == 3 || id == 57 || id == 230;
        rows << QStringList{bad ? QStringLiteral("1") : QString::number(id),
                            QStringLiteral("n") + QString::number(id),
                            QString::number(id) + QStringLiteral(".5")};
    }
    auto dest = Dest(QStringLiteral("w_append"), QStringLiteral("Append"));
    TUniDBWriter* writer = PreparedWriter(dest.get());
    int seenAt200 = -1;
    const TWriteLog log = WriteRows(writer, rows, {}, [&](int r) {
        if (r == 199)
            seenAt200 =
                Rows(QStringLiteral("select count(*) from ") + Table("w_append")).value(0).toInt();
    });
    EXPECT_TRUE(log.SetErrors.isEmpty()) << log.SetErrors.join(u'\n').toStdString();
    EXPECT_EQ(log.Rejected, 3);
    EXPECT_EQ(writer->Strategy(), GroupStrategy());
    if (IsSqlite()) {
        // One prepared statement per row, in one transaction for the whole run.
        ASSERT_EQ(log.WriteErrors.size(), 3);
        EXPECT_TRUE(log.WriteErrors[0].contains(QStringLiteral("UNIQUE constraint failed")))
            << log.WriteErrors[0].toStdString();
        EXPECT_EQ(seenAt200, 0);
    } else if (writer->Strategy() == QLatin1String("copy")) {
        // One batch of up to 5,000 rows, sent with the flush; its refused rows one by one.
        EXPECT_EQ(log.WriteErrors,
                  QStringList({QStringLiteral("Write error at index:  3 57 230")}));
        EXPECT_EQ(seenAt200, 0);
        EXPECT_EQ(log.BadRows, QStringLiteral("\"1\",\"n3\",\"3.5\"\r\n\"1\",\"n57\",\"57.5\"\r\n"
                                              "\"1\",\"n230\",\"230.5\"\r\n"));
    } else {
        // Groups of 100, committed as they go.
        EXPECT_EQ(log.WriteErrors, QStringList({QStringLiteral("Write error at index:  3 57"),
                                                QStringLiteral("Write error at index:  230")}));
        EXPECT_EQ(seenAt200, 198);
    }
    EXPECT_EQ(Rows(QStringLiteral("select count(*), sum(id), sum(amount) from ") +
                   Table(QStringLiteral("w_append"))),
              QStringList({QStringLiteral("247|") + QString::number(125 * 251 - 290) + u'|' +
                           QString::number(125 * 251 - 290 + 247 * 0.5, 'g', 15)}));
}

TEST_P(KindWriterIT, DatesNumbersNullsAndQuotesConvertInEveryStrategy) {
    CreateTable(QStringLiteral("w_values"),
                QStringLiteral("id integer primary key, d1 date, d2 timestamp, d3 timestamp, "
                               "d4 date, n1 decimal(12,2), n2 decimal(12,2), n3 integer, "
                               "n4 integer, name varchar(40)"));
    const QList<QStringList> rows = {
        {"1", "02/01/2014", "2014-01-02 03:04:05", "2014-01-02T03:04:05.678Z", "02 Jan 2014", "1,5",
         "$12.50", "1F", "(7)", "O'Brien"},
        {"2", "N/A", "-", "N/A", "-", "12,50-", "N/A", "-", "N/A", "it's"},
        {"3", "31/12/1999", "1999-12-31 23:59:59", "2000-02-29T12:00:00.000Z", "29 Feb 2000",
         "2,25", "$3", "FF", "(0)", "a:b;c \\ \"q\"\t\r\nz"}};
    // SQLite keeps the text the date format parser writes: a format with fractions of a
    // second gives every value its milliseconds, so that texts sort as times do.
    const QString fraction = IsSqlite() ? QStringLiteral(".000") : QString();
    const QStringList expected = {
        "1|2014-01-02|2014-01-02 03:04:05|2014-01-02 03:04:05.678|2014-01-02|1.5|12.5|31|7|"
        "O'Brien",
        "2|||||-12.5||||it's",
        "3|1999-12-31|1999-12-31 23:59:59|2000-02-29 12:00:00" + fraction +
            "|2000-02-29|2.25|3|255|0|a:b;c \\ \"q\"\t\r\nz"};
    for (const char* loadType : {"Append", "Update", "Upsert"}) {
        Admin->ExecSQL(QStringLiteral("delete from ") + Table(QStringLiteral("w_values")));
        if (QLatin1String(loadType) == QLatin1String("Update"))
            Admin->ExecSQL(QStringLiteral("insert into ") + Table(QStringLiteral("w_values")) +
                           QStringLiteral(" (id, name) values (1, 'x'), (2, 'x'), (3, 'x')"));
        auto dest = Dest(QStringLiteral("w_values"), QLatin1String(loadType), QStringLiteral("id"));
        dest->AddFieldAsStored({"id", "", ""});
        dest->AddFieldAsStored({"d1", "DD/MM/YYYY", ""});
        dest->AddFieldAsStored({"d2", "YYYY-MM-DD HH24:MI:SS", ""});
        dest->AddFieldAsStored({"d3", "auto detect", ""});
        dest->AddFieldAsStored({"d4", "DD MON YYYY", ""});
        for (const char* n : {"n1", "n2", "n3", "n4", "name"}) dest->AddFieldAsStored({n, "", ""});
        TUniDBWriter* writer = PreparedWriter(dest.get());
        ASSERT_TRUE(writer->NeedReadSourceSample());
        writer->ReadSourceSample(rows);
        const TWriteLog log = WriteRows(writer, rows);
        EXPECT_TRUE(log.WriteErrors.isEmpty() && log.SetErrors.isEmpty())
            << loadType << ": " << (log.WriteErrors + log.SetErrors).join(u'\n').toStdString();
        // Groups (COPY or value lists) for appends on server kinds, row by row otherwise.
        const bool groups = QLatin1String(loadType) == QLatin1String("Append");
        EXPECT_EQ(writer->Strategy(), groups ? GroupStrategy() : QStringLiteral("one_by_one"))
            << loadType;
        EXPECT_EQ(Rows(QStringLiteral("select id, d1, d2, d3, d4, n1, n2, n3, n4, name from ") +
                       Table(QStringLiteral("w_values")) + QStringLiteral(" order by id"))
                      .join(u'\n')
                      .toStdString(),
                  expected.join(u'\n').toStdString())
            << loadType;
    }
    // Dates that do not match their format are rejected as rows, not written as 1900.
    Admin->ExecSQL(QStringLiteral("delete from ") + Table(QStringLiteral("w_values")));
    auto dest = Dest(QStringLiteral("w_values"), QStringLiteral("Append"));
    dest->AddFieldAsStored({"id", "", ""});
    dest->AddFieldAsStored({"d1", "DD/MM/YYYY", ""});
    const TWriteLog log =
        WriteRows(PreparedWriter(dest.get()), {{"1", "2014-12-31"}, {"2", "31/12/2014"}});
    EXPECT_EQ(log.Rejected + log.SetErrors.size(), 1);
    EXPECT_EQ(Rows(QStringLiteral("select id, d1 from ") + Table(QStringLiteral("w_values"))),
              QStringList({QStringLiteral("2|2014-12-31")}));
}

// A Boolean column reads each value one way whatever the strategy: yes/no words and numbers,
// null texts as null, anything else is a rejected row (never silently false).
TEST_P(KindWriterIT, BooleanValuesAreReadAlikeByEveryStrategy) {
    if (IsDB2()) GTEST_SKIP() << "DB2 has no Boolean column type";
    CreateTable(QStringLiteral("w_bool"), QStringLiteral("id integer primary key, ok boolean"));
    const struct {
        const char* Value;
        const char* Stored;  // T, F, empty for null; nullptr: the row is rejected
    } cases[] = {{"yes", "T"}, {"Y", "T"},  {" TRUE ", "T"}, {"1", "T"},         {"5", "T"},
                 {"no", "F"},  {"n", "F"},  {"False", "F"},  {"0", "F"},         {"0.0", "F"},
                 {"", ""},     {"N/A", ""}, {"null", ""},    {"maybe", nullptr}, {"yess", nullptr}};
    QList<QStringList> rows;
    QStringList expected;
    int rejected = 0;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString id = QString::number(i + 1);
        rows << QStringList{id, QString::fromUtf8(cases[i].Value)};
        if (cases[i].Stored)
            expected << id + u'|' + QLatin1String(cases[i].Stored);
        else
            ++rejected;
    }
    for (const char* loadType : {"Append", "Upsert"}) {
        Admin->ExecSQL(QStringLiteral("delete from ") + Table(QStringLiteral("w_bool")));
        auto dest = Dest(QStringLiteral("w_bool"), QLatin1String(loadType), QStringLiteral("id"));
        TUniDBWriter* writer = PreparedWriter(dest.get());
        const TWriteLog log = WriteRows(writer, rows);
        EXPECT_EQ(log.Rejected + log.SetErrors.size(), rejected)
            << loadType << ": " << (log.WriteErrors + log.SetErrors).join(u'\n').toStdString();
        EXPECT_EQ(Rows(QStringLiteral("select id, case when ok then 'T' when not ok then 'F' end "
                                      "from ") +
                       Table(QStringLiteral("w_bool")) + QStringLiteral(" order by id")),
                  expected)
            << loadType << " (" << writer->Strategy().toStdString() << ")";
    }
}

TEST_P(KindWriterIT, PlainNumbersAreReadAlikeByEveryStrategy) {
    // Plain decimals take a short way in the row-by-row strategy; everything else (blanks,
    // exponents, more digits than a double keeps) the full reading.
    CreateTable(QStringLiteral("w_num"),
                QStringLiteral("id integer primary key, i integer, b bigint, d double precision"));
    const QList<QStringList> rows = {{"1", "007", "007", "007"},
                                     {"2", "-0", "-0", "-0.5"},
                                     {"3", "123456789", "9999999999", "12."},
                                     {"4", "-123456789", "-9999999999", ".5"},
                                     {"5", " 42 ", "12", "0.1234567890123456789"},
                                     {"6", "1.2.3", "1", "1"},
                                     {"7", "1", "1", "12a"},
                                     {"8", "1", "1", "-"}};
    const QStringList expected = {
        "1|7|7|7000",  "2|0|0|-500", "3|123456789|9999999999|12000", "4|-123456789|-9999999999|500",
        "5|42|12|123", "8|1|1|"};
    for (const char* loadType : {"Append", "Upsert"}) {
        Admin->ExecSQL(QStringLiteral("delete from ") + Table(QStringLiteral("w_num")));
        auto dest = Dest(QStringLiteral("w_num"), QLatin1String(loadType), QStringLiteral("id"));
        TUniDBWriter* writer = PreparedWriter(dest.get());
        const TWriteLog log = WriteRows(writer, rows);
        EXPECT_EQ(log.Rejected + log.SetErrors.size(), 2)
            << loadType << ": " << (log.WriteErrors + log.SetErrors).join(u'\n').toStdString();
        const QStringList stored =
            Rows(QStringLiteral("select id, i, b, cast(round(d * 1000) as bigint) from ") +
                 Table(QStringLiteral("w_num")) + QStringLiteral(" order by id"));
        EXPECT_EQ(stored, expected) << loadType << " (" << writer->Strategy().toStdString() << ")";
        // Every row given is in the table or rejected.
        EXPECT_EQ(rows.size(), stored.size() + log.Rejected + log.SetErrors.size()) << loadType;
    }
}

TEST_P(KindWriterIT, UpsertInsertsNewKeysAndUpdatesKnownOnes) {
    CreateTable(QStringLiteral("w_upsert"),
                QStringLiteral("sku varchar(20) primary key, name varchar(40), price "
                               "decimal(10,2), valid_from date"));
    Admin->ExecSQL(QStringLiteral("insert into ") + Table(QStringLiteral("w_upsert")) +
                   QStringLiteral(" values ('A-100', 'Desk lamp', 19.90, '2024-01-01')"));
    auto dest = Dest(QStringLiteral("w_upsert"), QStringLiteral("Upsert"), QStringLiteral("sku"));
    dest->AddFieldAsStored({"sku", "", ""});
    dest->AddFieldAsStored({"name", "", ""});
    dest->AddFieldAsStored({"price", "", ""});
    dest->AddFieldAsStored({"valid_from", "YYYY-MM-DD", ""});
    TUniDBWriter* writer = PreparedWriter(dest.get());
    const TWriteLog log = WriteRows(writer, {{"A-100", "Desk lamp, brass", "24.50", "2024-03-01"},
                                             {"B-200", "Stapler", "7.25", "2024-03-01"},
                                             {"B-200", "Stapler (blue)", "7.5", "2024-03-02"}});
    EXPECT_EQ(writer->Strategy(), QStringLiteral("one_by_one"));
    EXPECT_TRUE(log.WriteErrors.isEmpty() && log.SetErrors.isEmpty())
        << (log.WriteErrors + log.SetErrors).join(u'\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select sku, name, price, valid_from from ") +
                   Table(QStringLiteral("w_upsert")) + QStringLiteral(" order by sku")),
              QStringList({QStringLiteral("A-100|Desk lamp, brass|24.5|2024-03-01"),
                           QStringLiteral("B-200|Stapler (blue)|7.5|2024-03-02")}));
}

TEST_P(KindWriterIT, ReplaceEmptiesTheTableFirst) {
    CreateTable(QStringLiteral("w_replace"), QStringLiteral("id integer, name varchar(40)"));
    Admin->ExecSQL(QStringLiteral("insert into ") + Table(QStringLiteral("w_replace")) +
                   QStringLiteral(" values (1, 'old'), (9, 'old')"));
    auto dest = Dest(QStringLiteral("w_replace"), QStringLiteral("Replace"));
    TUniDBWriter* writer = PreparedWriter(dest.get());
    const TWriteLog log = WriteRows(writer, {{"1", "new"}, {"2", "O'Brien"}});
    EXPECT_TRUE(log.WriteErrors.isEmpty()) << log.WriteErrors.join(u'\n').toStdString();
    EXPECT_EQ(writer->Strategy(), GroupStrategy());
    EXPECT_EQ(Rows(QStringLiteral("select id, name from ") + Table(QStringLiteral("w_replace")) +
                   QStringLiteral(" order by id")),
              QStringList({QStringLiteral("1|new"), QStringLiteral("2|O'Brien")}));
}

// A Replace whose rows do not commit (a check the server makes at the commit fails; another
// program holds the SQLite file) leaves the table's old rows: the emptying goes in the same
// transaction as the rows. Every row given is then a lost row for the bad file.
TEST_P(KindWriterIT, AReplaceThatDoesNotCommitKeepsTheOldRows) {
    if (IsSqlite())
        CreateTable(QStringLiteral("w_keep"), QStringLiteral("id integer, name varchar(40)"));
    else
        CreateTable(QStringLiteral("w_keep"),
                    QStringLiteral("id integer, name varchar(40), constraint w_keep_id unique (id) "
                                   "deferrable initially deferred"));
    Admin->ExecSQL(QStringLiteral("insert into ") + Table(QStringLiteral("w_keep")) +
                   QStringLiteral(" values (7, 'old'), (8, 'old')"));
    // SQLite: a reader of another program holds the file while the rows are to commit.
    sqlite3* other = nullptr;
    sqlite3_stmt* reading = nullptr;
    if (IsSqlite()) {
        AppConfig().SetValue(QStringLiteral("SQLite"), QStringLiteral("LockWaitSeconds"),
                             QStringLiteral("1"));
        ASSERT_EQ(sqlite3_open(Admin->Database.toUtf8().constData(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_prepare_v2(other, "select id from w_keep", -1, &reading, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW);
    }
    auto dest = Dest(QStringLiteral("w_keep"), QStringLiteral("Replace"));
    TUniDBWriter* writer = PreparedWriter(dest.get());
    // On the servers the key 2 given twice fails the deferred check at the commit.
    const QList<QStringList> rows = {{"1", "a"}, {"2", "b"}, {IsSqlite() ? "3" : "2", "c"}};
    const TWriteLog log = WriteRows(writer, rows);
    if (other) {
        sqlite3_finalize(reading);
        sqlite3_close(other);
        AppConfig().SetValue(QStringLiteral("SQLite"), QStringLiteral("LockWaitSeconds"),
                             QString());
    }
    EXPECT_FALSE(log.WriteErrors.isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("select id, name from ") + Table(QStringLiteral("w_keep")) +
                   QStringLiteral(" order by id")),
              QStringList({QStringLiteral("7|old"), QStringLiteral("8|old")}))
        << writer->Strategy().toStdString();
    QString lost;
    EXPECT_EQ(writer->TakeLostRows(lost), rows.size()) << log.WriteErrors.join(u'\n').toStdString();
    EXPECT_EQ(lost.split(QStringLiteral("\r\n")).first(), QStringLiteral("\"1\",\"a\""));
}

TEST_P(KindWriterIT, TheKindsTableCreatorMakesATableTheWriterFills) {
    // DB2's DDL is checked by text and on the test server in DBWriterIT.
    if (IsDB2()) GTEST_SKIP() << "DB2's column types differ from the test server's";
    std::unique_ptr<TTableCreator> creator(TRttiUtil::CastOrRaise<TTableCreator>(
        TDBObjectFactory::CreateTableCreator(Kind()), QStringLiteral("TObject")));
    creator->SetExecutor(dynamic_cast<TSqlExecutor*>(Factory->GetSqlExecutor()));
    ASSERT_NE(creator->Executor(), nullptr);
    EXPECT_TRUE(creator->TypeNames.contains(QStringLiteral("timestamp")));
    TTableInfo info;
    info.Schema = IsSqlite() ? QString() : Schema();
    info.TableName = creator->NormalizeTableName(QStringLiteral("New Orders"));
    EXPECT_EQ(info.TableName,
              IsSqlite() ? QStringLiteral("New_Orders") : QStringLiteral("new_orders"));
    const struct {
        const char *Name, *Type, *Key, *Identity, *Default;
    } columns[] = {{"id", "integer", "-1", "-1", ""},
                   {"code", "varchar(20)", "0", "0", "it's"},
                   {"amount", "decimal(18, 2)", "0", "0", "1.5"},
                   {"active", "boolean", "0", "0", "true"},
                   {"seen", "timestamp", "0", "0", "current_timestamp"},
                   {"note", "", "0", "0", ""}};
    for (const auto& c : columns) {
        info.ColumnNames << QLatin1String(c.Name);
        info.ColumnTypes.Add(QLatin1String(c.Name), QLatin1String(c.Type));
        info.KeyColumns.Add(QLatin1String(c.Name), QLatin1String(c.Key));
        info.GeneratedColumns.Add(QLatin1String(c.Name), QLatin1String(c.Identity));
        if (*c.Default) info.DefaultValues.Add(QLatin1String(c.Name), QLatin1String(c.Default));
    }
    info.IndexColumns.Add(QStringLiteral("ux_code"), QStringLiteral("code"));
    info.IndexKinds.Add(QStringLiteral("ux_code"), QStringLiteral("UNIQUE"));
    creator->SetTableInfo(&info);
    ASSERT_TRUE(creator->CreateTable()) << creator->GetSql().toStdString();

    // The dictionary reads back what was created.
    std::unique_ptr<TTableInfo> back(
        Factory->GetDictionary()->GetTableInfo(info.Schema, info.TableName));
    EXPECT_EQ(back->ColumnNames, (QStringList{"id", "code", "amount", "active", "seen", "note"}));
    EXPECT_EQ(back->KeyColumns.Value(QStringLiteral("id")), QStringLiteral("-1"));
    EXPECT_EQ(back->GeneratedColumns.Value(QStringLiteral("id")), QStringLiteral("-1"));
    EXPECT_EQ(back->NotNullColumns.Value(QStringLiteral("code")), QStringLiteral("-1"));
    EXPECT_EQ(Factory->GetDictionary()->GetUniqueColumns(info.Schema, info.TableName).size(), 2);

    // Identity, defaults (the apostrophe as data) and a written row.
    auto dest = Dest(info.TableName, QStringLiteral("Append"));
    dest->AddFieldAsStored({"code", "", ""});
    dest->AddFieldAsStored({"note", "", ""});
    const TWriteLog log = WriteRows(PreparedWriter(dest.get()), {{"A", "first"}, {"B", ""}});
    EXPECT_TRUE(log.WriteErrors.isEmpty()) << log.WriteErrors.join(u'\n').toStdString();
    Admin->ExecSQL(QStringLiteral("insert into ") + Table(info.TableName) +
                   QStringLiteral(" (note) values ('defaults')"));
    EXPECT_EQ(Rows(QStringLiteral("select id, code, amount, note, seen is not null from ") +
                   Table(info.TableName) + QStringLiteral(" order by id")),
              QStringList({QStringLiteral("1|A|1.5|first|1"), QStringLiteral("2|B|1.5||1"),
                           QStringLiteral("3|it's|1.5|defaults|1")}));
}

// A date is stored only when the whole value is in its column's format: a time after a
// date-only format, trailing text, a month that is no month are rejected rows on every kind
// and strategy, refused before the row is sent (the servers' conversion functions read what
// they know of a value and drop the rest). Blanks around a value and one level of quotes
// are no part of it.
TEST_P(KindWriterIT, DatesAreStoredOnlyWhenTheWholeValueIsInTheirFormat) {
    CreateTable(QStringLiteral("w_dates"),
                QStringLiteral("id integer primary key, d date, m date, u timestamp"));
    const struct {
        const char *D, *M, *U;  // formats YYYY-MM-DD, DD MON YYYY, and DD.MM.YYYY HH24 (the
                                // user's own, outside the catalogue)
        const char* Bad;        // the value that is not in its format, or null
    } cases[] = {
        {"2024-01-31", "31 Jan 2024", "31.01.2024 10", nullptr},
        {" 2024-02-01\t", "\"01 Feb 2024\"", "'01.02.2024 11'", nullptr},
        {"2024-01-31 10:20", "31 Jan 2024", "31.01.2024 10", "2024-01-31 10:20"},
        {"2024-01-31x", "31 Jan 2024", "31.01.2024 10", "2024-01-31x"},
        {"2024-13-01", "31 Jan 2024", "31.01.2024 10", "2024-13-01"},
        {"2024-01-31", "31 Foo 2024", "31.01.2024 10", "31 Foo 2024"},
        {"2024-01-31", "31 Jan 2024 12:00", "31.01.2024 10", "31 Jan 2024 12:00"},
        {"2024-01-31", "31 Jan 2024", "31.01.2024 10:30", "31.01.2024 10:30"},
        {"2024-01-31", "31 Jan 2024", "31.01.2024", "31.01.2024"},
    };
    QList<QStringList> rows;
    for (int i = 0; i < int(std::size(cases)); ++i)
        rows << QStringList{QString::number(i + 1), QString::fromUtf8(cases[i].D),
                            QString::fromUtf8(cases[i].M), QString::fromUtf8(cases[i].U)};
    const QStringList expected = {"1|2024-01-31|2024-01-31|2024-01-31 10:00:00",
                                  "2|2024-02-01|2024-02-01|2024-02-01 11:00:00"};
    for (const char* loadType : {"Append", "Upsert"}) {
        Admin->ExecSQL(QStringLiteral("delete from ") + Table(QStringLiteral("w_dates")));
        auto dest = Dest(QStringLiteral("w_dates"), QLatin1String(loadType), QStringLiteral("id"));
        dest->AddFieldAsStored({"id", "", ""});
        dest->AddFieldAsStored({"d", "YYYY-MM-DD", ""});
        dest->AddFieldAsStored({"m", "DD MON YYYY", ""});
        dest->AddFieldAsStored({"u", "DD.MM.YYYY HH24", ""});
        TUniDBWriter* writer = PreparedWriter(dest.get());
        const TWriteLog log = WriteRows(writer, rows);
        const QStringList stored = Rows(QStringLiteral("select id, d, m, u from ") +
                                        Table(QStringLiteral("w_dates")) +
                                        QStringLiteral(" order by id"));
        EXPECT_EQ(stored, expected) << loadType << " (" << writer->Strategy().toStdString() << ")";
        // Each bad value is refused by itself, named in the error, before anything is sent.
        EXPECT_EQ(log.Rejected, 0) << loadType << ": " << log.WriteErrors.join(u'\n').toStdString();
        QStringList bad;
        for (const auto& c : cases)
            if (c.Bad) bad << QString::fromUtf8(c.Bad);
        ASSERT_EQ(log.SetErrors.size(), bad.size())
            << loadType << ": " << log.SetErrors.join(u'\n').toStdString();
        for (int i = 0; i < bad.size(); ++i)
            EXPECT_TRUE(log.SetErrors.at(i).contains(u'\'' + bad.at(i) + u'\''))
                << log.SetErrors.at(i).toStdString();
        EXPECT_EQ(rows.size(), stored.size() + log.Rejected + log.SetErrors.size()) << loadType;
    }
}

// A NUL character inside a value is kept whole where the kind's text columns hold it
// (SQLite) and is a rejected row that says so where they do not (the servers' texts), on
// every strategy; it never cuts the value.
TEST_P(KindWriterIT, ANulInsideAValueIsKeptWholeOrRejectedNeverCut) {
    CreateTable(QStringLiteral("w_nul"),
                QStringLiteral("id integer primary key, name varchar(20), n integer"));
    const QChar nul(0);
    const QList<QStringList> rows = {{"1", QStringLiteral("ab") + nul + QStringLiteral("cd"), "1"},
                                     {"2", "x", QStringLiteral("1") + nul + QStringLiteral("2")},
                                     {"3", "ok", "3"}};
    QStringList expected;
    if (IsSqlite()) expected << QStringLiteral("1|ab") + nul + QStringLiteral("cd|1");
    expected << QStringLiteral("3|ok|3");
    for (const char* loadType : {"Append", "Upsert"}) {
        Admin->ExecSQL(QStringLiteral("delete from ") + Table(QStringLiteral("w_nul")));
        auto dest = Dest(QStringLiteral("w_nul"), QLatin1String(loadType), QStringLiteral("id"));
        TUniDBWriter* writer = PreparedWriter(dest.get());
        const TWriteLog log = WriteRows(writer, rows);
        const QStringList stored =
            Rows(QStringLiteral("select id, name, n from ") + Table(QStringLiteral("w_nul")) +
                 QStringLiteral(" order by id"));
        EXPECT_EQ(stored, expected) << loadType << " (" << writer->Strategy().toStdString() << ")";
        EXPECT_EQ(log.Rejected, 0) << loadType << ": " << log.WriteErrors.join(u'\n').toStdString();
        EXPECT_EQ(rows.size(), stored.size() + log.SetErrors.size()) << loadType;
        if (!IsSqlite()) {
            ASSERT_FALSE(log.SetErrors.isEmpty()) << loadType;
            EXPECT_TRUE(log.SetErrors.first().contains(QStringLiteral("NUL character")))
                << log.SetErrors.first().toStdString();
        }
    }
}

// The texts that stand for null, and texts that are stored as they are read, are the same
// on every kind and strategy: "null" and "(null)" (in that case) are null in every column,
// a number or date column also takes any case of them and its blank texts ("", "-", "--",
// "N/A"; numbers also "NA" and "NaN") as null; anything else in a text column is stored
// exactly as given ("NULL", "O'&Brien", line breaks).
TEST_P(KindWriterIT, NullTextsAndTextsKeptAsReadAreAlikeOnEveryKindAndStrategy) {
    CreateTable(QStringLiteral("w_rules"),
                QStringLiteral("id integer primary key, t varchar(40), n decimal(10,2), d date"));
    const struct {
        const char *T, *N, *D, *Stored;  // "~" stands for null
    } cases[] = {
        {"null", "null", "null", "~|~|~"},
        {"(null)", "(null)", "(null)", "~|~|~"},
        {"NULL", "NULL", "NULL", "NULL|~|~"},
        {"Null", "N/A", "N/A", "Null|~|~"},
        {"O'&Brien", "NA", "-", "O'&Brien|~|~"},
        {"a\r\nb", "nan", "--", "a\r\nb|~|~"},
        {"a\nb", "-", "", "a\nb|~|~"},
        {"", "--", "2024-01-31", "|~|2024-01-31"},
        {"-", "", "2024-01-31", "-|~|2024-01-31"},
    };
    QList<QStringList> rows;
    QStringList expected;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString id = QString::number(i + 1);
        rows << QStringList{id, QString::fromUtf8(cases[i].T), QString::fromUtf8(cases[i].N),
                            QString::fromUtf8(cases[i].D)};
        expected << id + u'|' + QString::fromUtf8(cases[i].Stored);
    }
    for (const char* loadType : {"Append", "Upsert"}) {
        Admin->ExecSQL(QStringLiteral("delete from ") + Table(QStringLiteral("w_rules")));
        auto dest = Dest(QStringLiteral("w_rules"), QLatin1String(loadType), QStringLiteral("id"));
        dest->AddFieldAsStored({"id", "", ""});
        dest->AddFieldAsStored({"t", "", ""});
        dest->AddFieldAsStored({"n", "", ""});
        dest->AddFieldAsStored({"d", "YYYY-MM-DD", ""});
        TUniDBWriter* writer = PreparedWriter(dest.get());
        const TWriteLog log = WriteRows(writer, rows);
        EXPECT_TRUE(log.WriteErrors.isEmpty() && log.SetErrors.isEmpty())
            << loadType << ": " << (log.WriteErrors + log.SetErrors).join(u'\n').toStdString();
        EXPECT_EQ(Rows(QStringLiteral("select id, case when t is null then '~' else t end, "
                                      "case when n is null then '~' else cast(n as varchar(20)) "
                                      "end, case when d is null then '~' else cast(d as "
                                      "varchar(20)) end from ") +
                       Table(QStringLiteral("w_rules")) + QStringLiteral(" order by id"))
                      .join(u'\n')
                      .toStdString(),
                  expected.join(u'\n').toStdString())
            << loadType << " (" << writer->Strategy().toStdString() << ")";
    }
}

// A column may be called anything: its parameter's name is made of safe characters only.
TEST_P(KindWriterIT, ColumnNamesWithAnyCharactersWriteOnEveryStrategy) {
    CreateTable(QStringLiteral("w_names"),
                QStringLiteral("\"id\" integer primary key, \"na;me\" varchar(20), "
                               "\"a,b = c:d\" varchar(20)"));
    for (const char* loadType : {"Append", "Upsert"}) {
        Admin->ExecSQL(QStringLiteral("delete from ") + Table(QStringLiteral("w_names")));
        auto dest = Dest(QStringLiteral("w_names"), QLatin1String(loadType), QStringLiteral("id"));
        TUniDBWriter* writer = PreparedWriter(dest.get());
        const TWriteLog log = WriteRows(writer, {{"1", "x;y", "z"}, {"2", "", "w"}});
        EXPECT_TRUE(log.WriteErrors.isEmpty() && log.SetErrors.isEmpty())
            << loadType << ": " << (log.WriteErrors + log.SetErrors).join(u'\n').toStdString();
        EXPECT_EQ(Rows(QStringLiteral("select \"id\", \"na;me\", \"a,b = c:d\" from ") +
                       Table(QStringLiteral("w_names")) + QStringLiteral(" order by 1")),
                  QStringList({QStringLiteral("1|x;y|z"), QStringLiteral("2||w")}))
            << loadType;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindWriterIT,
                         ::testing::Values("DB2", "Postgres", "PostgresNoCopy", "Sqlite"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
