// The access layer over SQLite's C API: the same connection, query, script and metadata
// classes as over ODBC, against real database files.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>

#include "base/UAppConfig.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniMetaData.h"
#include "db/odbc/UUniQuery.h"
#include "db/odbc/UUniScript.h"
#include "tests/common/TestSupport.h"

namespace {

// Fixture for the SQLite tests. Each test gets its own test directory holding a connected database
// file "access.db" with table t. The columns of t cover each declared type that the
// typed-parameter test maps to a field type. The unique (name, born) constraint produces the
// autoindex that the metadata test expects.
class SqliteAccessTest : public ::testing::Test {
protected:
    // The connection comes from the factory by the name "Sqlite", so the tests exercise the same
    // path that other code uses to pick a driver. The create table statement runs right after
    // Connect, so every test starts with an empty t.
    void SetUp() override {
        Connection.reset(TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
        Connection->Database = Dir.File(QStringLiteral("access.db"));
        Connection->Connect();
        Connection->ExecSQL(QStringLiteral(
            "create table t (id integer primary key, name varchar(60) not null default 'x', "
            "amount decimal(12,2), ratio double, flag boolean, born date, seen timestamp, "
            "data blob, note text, unique (name, born))"));
    }

    // The where text is appended directly after "from t", so it must begin with a space. For
    // example, " where id = 9" gives "select count(*) from t where id = 9". The count is read from
    // the first field as a 64-bit integer.
    qint64 Count(const QString& where = QString()) {
        TUniQuery q(Connection.get());
        q.SetSQL(QStringLiteral("select count(*) from t") + where);
        q.Open();
        return q.Fields(0)->AsLargeInt();
    }

    // Dir is declared before Connection, and members are destroyed in reverse order. This means
    // the connection is gone before the test directory object is destroyed.
    TTestDir Dir;
    std::unique_ptr<TUniConnection> Connection;
};

// SetUp has already connected, so the file must exist at this point. The driver name and server
// version must report the SQLite library this test is linked against.
TEST_F(SqliteAccessTest, ConnectingCreatesTheFileAndRefusesWhatIsNoDatabase) {
    EXPECT_TRUE(QFileInfo::exists(Dir.File(QStringLiteral("access.db"))));
    EXPECT_TRUE(Connection->DriverName().startsWith(QStringLiteral("SQLite 3.")));
    EXPECT_EQ(Connection->ServerVersion(), QString::fromLatin1(sqlite3_libversion()));

    // A text file given as the database fails at connect, with SQLite's message and code.
    std::unique_ptr<TUniConnection> other(
        TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
    // The file holds 2048 'a' bytes, which is not a SQLite file header, so Connect must fail with
    // SQLITE_NOTADB rather than treat the file as an empty database.
    other->Database = Dir.Write(QStringLiteral("orders.csv"), QByteArray(2048, 'a'));
    try {
        other->Connect();
        FAIL() << "a text file opened as a database";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.NativeCode(), SQLITE_NOTADB);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("not a database")))
            << e.Message().toStdString();
    }
    // A failed Connect must leave the connection marked as not connected.
    EXPECT_FALSE(other->Connected());
    // So does a folder that does not exist.
    other->Database = Dir.File(QStringLiteral("missing/x.db"));
    // A path inside a folder that does not exist must also make Connect throw, not create the
    // folder.
    EXPECT_THROW(other->Connect(), EDatabaseError);
}

// A single prepared insert is run once per row, with every parameter rebound by name before each
// Execute.
TEST_F(SqliteAccessTest, TypedParametersRoundTripThroughAPreparedStatement) {
    TUniQuery insert(Connection.get());
    insert.SetSQL(QStringLiteral(
        "insert into t (id, name, amount, ratio, flag, born, seen, data, note) values "
        "(:id, :name, :amount, :ratio, :flag, :born, :seen, :data, :note)"));
    insert.Prepare();
    struct TRow {
        int Id;
        QString Name;  // non-ASCII, a surrogate pair, an apostrophe, a lone surrogate
        double Ratio;
    };
    // A high surrogate followed by "x" cannot be encoded as UTF-8. It comes back as U+FFFD
    // followed by "x", as checked where the rows are read back.
    const QString lone = QString(QChar(0xD800)) + QStringLiteral("x");
    // The 5000-character name is longer than the declared varchar(60), and it is expected back
    // whole. A ratio of 1e300 checks that large doubles survive the round trip.
    const TRow rows[] = {{1, QStringLiteral("O'Brien"), 0.25},
                         {2, QStringLiteral("Grüße 漢字 😀"), -1.5},
                         {3, QString(5000, u'w'), 0},
                         {4, lone, 1e300}};
    // The explicit length of 10 keeps the leading zero byte: three raw bytes plus the seven
    // characters of " binary".
    const QByteArray blob("\x00\x01\xFF binary", 10);
    for (const TRow& row : rows) {
        insert.ParamByName(QStringLiteral("id"))->SetAsInteger(row.Id);
        insert.ParamByName(QStringLiteral("name"))->SetAsWideString(row.Name);
        // The amount is bound as text and read back as the float 1234.56, so the decimal column
        // converts it on insert.
        insert.ParamByName(QStringLiteral("amount"))->SetAsString(QStringLiteral("1234.56"));
        insert.ParamByName(QStringLiteral("ratio"))->SetAsFloat(row.Ratio);
        insert.ParamByName(QStringLiteral("flag"))->SetAsBoolean(row.Id % 2 == 0);
        insert.ParamByName(QStringLiteral("born"))->SetAsString(QStringLiteral("2014-01-02"));
        // Clear binds a null, which is checked with IsNull on read.
        insert.ParamByName(QStringLiteral("seen"))->Clear();
        insert.ParamByName(QStringLiteral("data"))->SetAsBytes(blob);
        // 9007199254740993 is 2^53 + 1, which has no exact double. Read through a double it would
        // come back as 9007199254740992, so the string check proves the integer path keeps every
        // digit.
        insert.ParamByName(QStringLiteral("note"))->SetAsLargeInt(9007199254740993LL);
        insert.Execute();
        EXPECT_EQ(insert.RowsAffected(), 1);
    }

    TUniQuery select(Connection.get());
    select.SetSQL(QStringLiteral("select * from t order by id"));
    // QueryRecCount is set before Open so that RecordCount gives 4 without the rows being read
    // through first.
    select.QueryRecCount = true;
    select.Open();
    EXPECT_EQ(select.RecordCount(), 4);
    // Field types follow the declared column types: varchar maps to ftString, decimal to ftFloat,
    // boolean to ftBoolean, date to ftDate, timestamp to ftDateTime and blob to ftBlob.
    EXPECT_EQ(select.FieldByName(QStringLiteral("id"))->DataType, ftInteger);
    EXPECT_EQ(select.FieldByName(QStringLiteral("name"))->DataType, ftString);
    EXPECT_EQ(select.FieldByName(QStringLiteral("amount"))->DataType, ftFloat);
    EXPECT_EQ(select.FieldByName(QStringLiteral("flag"))->DataType, ftBoolean);
    EXPECT_EQ(select.FieldByName(QStringLiteral("born"))->DataType, ftDate);
    EXPECT_EQ(select.FieldByName(QStringLiteral("seen"))->DataType, ftDateTime);
    EXPECT_EQ(select.FieldByName(QStringLiteral("data"))->DataType, ftBlob);
    for (const TRow& row : rows) {
        ASSERT_FALSE(select.Eof());
        const QString expected = row.Name == lone ? QStringLiteral("\uFFFDx") : row.Name;
        EXPECT_EQ(select.FieldByName(QStringLiteral("name"))->AsString(), expected) << row.Id;
        EXPECT_DOUBLE_EQ(select.FieldByName(QStringLiteral("ratio"))->AsFloat(), row.Ratio);
        EXPECT_DOUBLE_EQ(select.FieldByName(QStringLiteral("amount"))->AsFloat(), 1234.56);
        EXPECT_EQ(select.FieldByName(QStringLiteral("flag"))->AsBoolean(), row.Id % 2 == 0);
        EXPECT_EQ(select.FieldByName(QStringLiteral("born"))->AsDateTime().date(),
                  QDate(2014, 1, 2));
        EXPECT_TRUE(select.FieldByName(QStringLiteral("seen"))->IsNull());
        EXPECT_EQ(select.FieldByName(QStringLiteral("data"))->AsBytes(), blob);
        // 64-bit integers keep every digit.
        EXPECT_EQ(select.FieldByName(QStringLiteral("note"))->AsString(),
                  QStringLiteral("9007199254740993"));
        select.Next();
    }
    EXPECT_TRUE(select.Eof());

    // A computed column is typed by its first value.
    select.SetSQL(QStringLiteral("select count(*) as n, max(ratio) as r, :p as p from t"));
    // The same query object takes new SQL, and the parameter p is bound by name before Open.
    select.ParamByName(QStringLiteral("p"))->SetAsString(QStringLiteral("v"));
    select.Open();
    // count(*) must come back as ftLargeint, not ftInteger.
    EXPECT_EQ(select.FieldByName(QStringLiteral("n"))->DataType, ftLargeint);
    EXPECT_EQ(select.FieldByName(QStringLiteral("r"))->DataType, ftFloat);
    EXPECT_EQ(select.FieldByName(QStringLiteral("p"))->AsString(), QStringLiteral("v"));
}

TEST_F(SqliteAccessTest, AFailingRowKeepsTheTransactionAndCarriesTheDatabaseMessage) {
    Connection->StartTransaction();
    TUniQuery insert(Connection.get());
    insert.SetSQL(QStringLiteral("insert into t (id, name) values (:id, :name)"));
    insert.Prepare();
    int failures = 0;
    // The id 2 is repeated, so only the third Execute fails, on the primary key.
    for (int id : {1, 2, 2, 3}) {
        insert.ParamByName(QStringLiteral("id"))->SetAsInteger(id);
        insert.ParamByName(QStringLiteral("name"))->SetAsString(QString::number(id));
        try {
            insert.Execute();
        } catch (const EDatabaseError& e) {
            ++failures;
            // The native code is SQLite's extended result code, not only its primary code.
            EXPECT_EQ(e.NativeCode(), SQLITE_CONSTRAINT_PRIMARYKEY);
            EXPECT_TRUE(e.Message().contains(QStringLiteral("UNIQUE constraint failed: t.id")))
                << e.Message().toStdString();
        }
    }
    EXPECT_EQ(failures, 1);
    // The failed row does not end the transaction, so Commit keeps ids 1, 2 and 3.
    EXPECT_TRUE(Connection->InTransaction());
    Connection->Commit();
    EXPECT_EQ(Count(), 3);

    // Rolling back must discard the row with id 9 that was written inside the transaction.
    Connection->StartTransaction();
    Connection->ExecSQL(QStringLiteral("insert into t (id) values (9)"));
    Connection->Rollback();
    EXPECT_EQ(Count(QStringLiteral(" where id = 9")), 0);

    // A read that was left open does not hold the next write back, and disconnecting with
    // a query still open releases it.
    TUniQuery reader(Connection.get());
    reader.SetSQL(QStringLiteral("select id from t"));
    // The reader is opened but not read through before the write runs on the same connection.
    reader.Open();
    Connection->ExecSQL(QStringLiteral("insert into t (id) values (10)"));
    // Disconnect must close the open reader. After reconnecting, the count is 4: ids 1, 2, 3 and
    // 10.
    Connection->Disconnect();
    EXPECT_FALSE(reader.Active());
    Connection->Connect();
    EXPECT_EQ(Count(), 4);
}

// A query read part way (a result the query window shows as it scrolls) holds no lock while
// it waits for its next rows: another connection to the file, as an unattended run is,
// writes and commits meanwhile, and the query still gives every row of its result in order.
TEST_F(SqliteAccessTest, AQueryReadPartWayHoldsNoLockWhileItWaits) {
    // With a one-second lock wait, a lock still held by the reader would make the writer fail
    // quickly instead of hanging. The setting is cleared at the end because AppConfig is shared by
    // every test.
    AppConfig().SetValue(QStringLiteral("SQLite"), QStringLiteral("LockWaitSeconds"),
                         QStringLiteral("1"));
    // The recursive query inserts ids 1 to 5000 with names such as 'n1'.
    Connection->ExecSQL(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                       "5000) insert into t (id, name) select i, 'n' || i from n"));
    for (const char* sql : {"select id, name from t order by id", "pragma table_info(t)"}) {
        SCOPED_TRACE(sql);
        TUniQuery reader(Connection.get());
        reader.SetSQL(QLatin1String(sql));
        reader.Open();
        // Open stands on the first row, and Next moves past it, so the rows that follow are
        // counted from 2.
        reader.Next();
        std::unique_ptr<TUniConnection> writer(
            TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
        writer->Database = Connection->Database;
        // The writer is a second connection to the same file. Its commit must succeed while the
        // reader sits part way through its result.
        writer->Connect();
        writer->StartTransaction();
        writer->ExecSQL(QStringLiteral("create table if not exists other (x integer)"));
        writer->ExecSQL(QStringLiteral("insert into other values (1)"));
        EXPECT_NO_THROW(writer->Commit());
        qint64 rows = 1;  // the first row was read
        for (; !reader.Eof(); reader.Next()) {
            ++rows;
            // Only the select has id as its first field, and for it each id must equal its
            // position in the order.
            if (reader.Fields(0)->FieldName == QLatin1String("id")) {
                ASSERT_EQ(reader.Fields(0)->AsLargeInt(), rows);
            }
        }
        EXPECT_EQ(rows, QLatin1String(sql).startsWith(QLatin1String("select")) ? 5000 : 9);
    }
    AppConfig().SetValue(QStringLiteral("SQLite"), QStringLiteral("LockWaitSeconds"), QString());
}

// A writer that finds the database file held by another program waits the time config.ini
// gives and then says so, naming the file and the setting.
TEST_F(SqliteAccessTest, AWriterWaitsForAnotherProgramAndThenSaysItHoldsTheDatabase) {
    AppConfig().SetValue(QStringLiteral("SQLite"), QStringLiteral("LockWaitSeconds"),
                         QStringLiteral("1"));
    std::unique_ptr<TUniConnection> other(
        TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
    other->Database = Connection->Database;
    other->Connect();
    // begin immediate takes the write lock at once, and the insert keeps it held until the final
    // rollback.
    other->ExecSQL(QStringLiteral("begin immediate"));
    other->ExecSQL(QStringLiteral("insert into t (id, name) values (1, 'a')"));
    Connection->StartTransaction();
    try {
        Connection->ExecSQL(QStringLiteral("insert into t (id, name) values (2, 'b')"));
        ADD_FAILURE() << "the write went through";
    } catch (const EDatabaseError& e) {
        // Masking with 0xff reduces an extended result code to its primary code, so any busy
        // variant passes.
        EXPECT_EQ(e.NativeCode() & 0xff, SQLITE_BUSY);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("another program holds it")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(Connection->Database)) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("[SQLite] LockWaitSeconds")))
            << e.Message().toStdString();
    }
    // Both transactions are rolled back so that the lock is released before the config value is
    // cleared.
    Connection->Rollback();
    other->ExecSQL(QStringLiteral("rollback"));
    AppConfig().SetValue(QStringLiteral("SQLite"), QStringLiteral("LockWaitSeconds"), QString());
}

// The script's first literal 'a;b' and the comment both hold a ";" that must not split a
// statement. Of the four statements, the duplicate id 1 and the missing table fail. OnError
// receives each failure and the script goes on, so two statements execute.
TEST_F(SqliteAccessTest, ScriptsRunStatementByStatementAndAQueryTakesOnlyOne) {
    TUniScript script(Connection.get());
    script.SQL = QStringLiteral(
        "insert into t (id, name) values (1, 'a;b');\n-- a comment; with a delimiter\n"
        "insert into t (id) values (1);\ninsert into t (id) values (2);\n"
        "insert into nowhere values (1)");
    QStringList failed;
    script.OnError = [&](const EDatabaseError& e, const QString&) { failed << e.Message(); };
    script.Execute();
    EXPECT_EQ(script.ExecutedCount(), 2);
    ASSERT_EQ(failed.size(), 2);
    EXPECT_TRUE(failed[1].contains(QStringLiteral("no such table: nowhere")))
        << failed[1].toStdString();

    // Two statements in one query text would run only the first: refused.
    TUniQuery query(Connection.get());
    // Neither statement runs: Count stays at the 2 rows that the script left.
    query.SetSQL(QStringLiteral("delete from t; insert into t (id) values (7)"));
    EXPECT_THROW(query.Execute(), EDatabaseError);
    EXPECT_EQ(Count(), 2);
    // A parameter that no marker fills would be written as null: refused.
    query.SetSQL(QStringLiteral("insert into t (id, name) values (:id, ?)"));
    // Only the named parameter is bound. The "?" marker would be left without a value, so Execute
    // must throw.
    query.ParamByName(QStringLiteral("id"))->SetAsInteger(8);
    EXPECT_THROW(query.Execute(), EDatabaseError);
    // A trailing ";" or comment is no second statement.
    query.SetSQL(QStringLiteral("delete from t where id = 2; -- done"));
    query.Execute();
    EXPECT_EQ(Count(), 1);
}

TEST_F(SqliteAccessTest, ParameterArraysRunEveryRowAndMarkTheFailingOnes) {
    TUniQuery insert(Connection.get());
    insert.SetSQL(QStringLiteral("insert into t (id, name) values (:id, :name)"));
    // The array size is set before any row values are filled in.
    insert.SetArraySize(3);
    const QStringList ids = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("3")};
    for (int row = 0; row < 3; ++row) {
        insert.ParamByName(QStringLiteral("id"))->SetArrayText(row, ids[row]);
        insert.ParamByName(QStringLiteral("name"))
            ->SetArrayText(row, QStringLiteral("n") + ids[row]);
    }
    // Execute throws because row 1 repeats id 1. Rows 0 and 2 still run, and ParamStatus then
    // holds one status per row.
    EXPECT_THROW(insert.Execute(), EDatabaseError);
    ASSERT_EQ(insert.ParamStatus().size(), 3u);
    EXPECT_EQ(insert.ParamStatus()[0], SQL_PARAM_SUCCESS);
    EXPECT_EQ(insert.ParamStatus()[1], SQL_PARAM_ERROR);
    EXPECT_EQ(insert.ParamStatus()[2], SQL_PARAM_SUCCESS);
    EXPECT_EQ(Count(), 2);
}

// tXb and t_b both exist so that the TABLE_NAME restriction "t_b" can show that "_" is not treated
// as a wildcard matching any character.
TEST_F(SqliteAccessTest, MetadataKindsAnswerUnderTheDictionaryFieldNames) {
    Connection->ExecSQL(QStringLiteral("create view v as select id from t"));
    Connection->ExecSQL(QStringLiteral("create index t_note on t (note desc, ratio)"));
    Connection->ExecSQL(QStringLiteral("create table tXb (a int)"));  // "_" matches only itself
    Connection->ExecSQL(QStringLiteral("create table t_b (a int)"));
    // The lambda opens one metadata kind restricted to schema main, plus a table name and table
    // type when given. It joins the requested fields of each row with "|".
    auto rows = [this](const QString& kind, const QString& table, const QString& type,
                       const QStringList& fields) {
        TUniMetaData meta(Connection.get());
        meta.MetaDataKind = kind;
        meta.Restrictions.SetValue(QStringLiteral("TABLE_SCHEMA"), QStringLiteral("main"));
        if (!table.isEmpty()) meta.Restrictions.SetValue(QStringLiteral("TABLE_NAME"), table);
        if (!type.isEmpty()) meta.Restrictions.SetValue(QStringLiteral("TABLE_TYPE"), type);
        meta.Open();
        QStringList out;
        for (; !meta.Eof(); meta.Next()) {
            QStringList values;
            for (const QString& field : fields) values << meta.FieldByName(field)->AsString();
            out << values.join(u'|');
        }
        return out;
    };
    // The type restriction TABLE leaves out the view v.
    EXPECT_EQ(rows(QStringLiteral("Tables"), QString(), QStringLiteral("TABLE"),
                   {QStringLiteral("TABLE_NAME"), QStringLiteral("TABLE_TYPE")}),
              QStringList({QStringLiteral("t|TABLE"), QStringLiteral("tXb|TABLE"),
                           QStringLiteral("t_b|TABLE")}));
    EXPECT_EQ(rows(QStringLiteral("Tables"), QString(), QStringLiteral("VIEW"),
                   {QStringLiteral("TABLE_NAME")}),
              QStringList({QStringLiteral("v")}));
    const QStringList columns =
        rows(QStringLiteral("Columns"), QStringLiteral("t"), QString(),
             {QStringLiteral("COLUMN_NAME"), QStringLiteral("POSITION"),
              QStringLiteral("DATA_TYPE"), QStringLiteral("DATA_LENGTH"),
              QStringLiteral("DATA_PRECISION"), QStringLiteral("DATA_SCALE"),
              QStringLiteral("NULLABLE"), QStringLiteral("DEFAULT_VALUE")});
    // There is one row per column of t, nine in all. Length, precision and scale are empty where
    // the declared type gives none.
    ASSERT_EQ(columns.size(), 9);
    EXPECT_EQ(columns[0], QStringLiteral("id|1|INTEGER||||1|"));
    // The not null constraint gives NULLABLE 0, and the default value is reported with its quotes
    // as written in the create statement.
    EXPECT_EQ(columns[1], QStringLiteral("name|2|varchar|60|60||0|'x'"));
    EXPECT_EQ(columns[2], QStringLiteral("amount|3|decimal|12|12|2|1|"));
    EXPECT_EQ(rows(QStringLiteral("Columns"), QStringLiteral("t_b"), QString(),
                   {QStringLiteral("TABLE_NAME")}),
              QStringList({QStringLiteral("t_b")}));
    // The unique constraint's own index, the plain index, and the row id key.
    EXPECT_EQ(rows(QStringLiteral("Indexes"), QStringLiteral("t"), QString(),
                   {QStringLiteral("INDEX_NAME"), QStringLiteral("UNIQUE")}),
              QStringList({QStringLiteral("sqlite_autoindex_t_1|1"), QStringLiteral("t_note|0"),
                           QStringLiteral("pk_t|1")}));
    // Columns are listed in key order within each index, and "note desc" is reported with the sort
    // order DESC.
    EXPECT_EQ(rows(QStringLiteral("IndexColumns"), QStringLiteral("t"), QString(),
                   {QStringLiteral("INDEX_NAME"), QStringLiteral("COLUMN_NAME"),
                    QStringLiteral("COLUMN_POSITION"), QStringLiteral("SORT_ORDER")}),
              QStringList({QStringLiteral("sqlite_autoindex_t_1|name|1|ASC"),
                           QStringLiteral("sqlite_autoindex_t_1|born|2|ASC"),
                           QStringLiteral("t_note|note|1|DESC"),
                           QStringLiteral("t_note|ratio|2|ASC"), QStringLiteral("pk_t|id|1|ASC")}));
}

}  // namespace
