// The table writers and table creators of every kind from one set of cases: strategies,
// rejected rows, value conversion, upsert, replace, created tables. DB2 and PostgreSQL run
// on the test server (DB2 through its compatibility schema), SQLite on a database file.
// PostgreSQL runs twice: appends and replaces with COPY (its default), and with COPY turned
// off in config.ini (value lists, as DB2).
#include <gtest/gtest.h>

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
#include "db/odbc/UUniQuery.h"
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
        TUniQuery q(Admin.get());
        q.SetSQL(sql);
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next()) {
            QStringList fields;
            for (int i = 0; i < q.FieldCount(); ++i) {
                QString text = q.Fields(i)->AsString();
                bool number = false;
                const double d = text.toDouble(&number);
                if (number) text = QString::number(d, 'g', 15);
                fields << text;
            }
            rows << fields.join(u'|');
        }
        return rows;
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
        // DB2's MERGE qualifies its SET targets, which the test server refuses (the upsert
        // statement's text is checked in DBWriterIT).
        if (IsDB2() && QLatin1String(loadType) == QLatin1String("Upsert")) continue;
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
    if (IsDB2()) GTEST_SKIP() << "DB2's MERGE does not run on the test server";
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
    if (IsDB2()) GTEST_SKIP() << "DB2's MERGE does not run on the test server";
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

INSTANTIATE_TEST_SUITE_P(Kinds, KindWriterIT,
                         ::testing::Values("DB2", "Postgres", "PostgresNoCopy", "Sqlite"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
