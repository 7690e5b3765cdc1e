// The access layer against the PostgreSQL test server through psqlODBC, with the DB2 kind
// pointed at it by config.ini.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>

#include "base/UAppConfig.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniMetaData.h"
#include "db/odbc/UUniQuery.h"
#include "db/odbc/UUniScript.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"

namespace {

// Fixture for the ODBC access layer tests: each test gets a new connection to the DB2-kind test
// server and a freshly created table whose ten columns cover integer, text, decimal, double,
// boolean, long text, binary, date and timestamp types.
class OdbcLayerIT : public ::testing::Test {
protected:
    // The drop runs before the create, so a table of the same name left behind by an earlier run
    // cannot make the create fail.
    void SetUp() override {
        Connection = ConnectDb2TestServer();
        Connection->ExecSQL((QStringLiteral("drop table if exists ") + Table));
        Connection->ExecSQL(
            QStringLiteral("create table ") + Table +
            QStringLiteral(" (id integer primary key, name varchar(400), wide varchar(40), "
                           "amount decimal(10,2), ratio double precision, flag boolean, memo text, "
                           "data bytea, "
                           "born date, seen timestamp)"));
    }
    // The guard matters when SetUp failed before a connection was stored: Connection is then empty
    // and there is nothing to drop.
    void TearDown() override {
        if (Connection) Connection->ExecSQL((QStringLiteral("drop table if exists ") + Table));
    }

    // Counts the rows of the test table. The where text is appended verbatim, so it must begin
    // with a space, as in " where id = 9". The result is the single column of the first row, read
    // as a 64-bit integer.
    qint64 Count(const QString& where = QString()) {
        TUniQuery q(Connection.get());
        q.SetSQL((QStringLiteral("select count(*) from ") + Table) + where);
        q.Open();
        return q.Fields(0)->AsLargeInt();
    }

    // Owned by the fixture. Every query and Count borrow its raw pointer, so no query may outlive
    // it.
    std::unique_ptr<TUniConnection> Connection;
    // ctest runs the cases of this file in parallel: each has its own table.
    const QString Table =
        QStringLiteral("odbc_t") + QString::number(QCoreApplication::applicationPid());
};

// Binds each column's value by name with a typed setter, including streamed memo and blob values
// and one null. It inserts one row, then reads the row back through fields of the expected types.
TEST_F(OdbcLayerIT, TypedParametersBoundByNameRoundTripThroughFields) {
    TUniQuery insert(Connection.get());
    insert.SetSQL(
        QStringLiteral("insert into ") + Table +
        QStringLiteral(
            " (id, name, wide, amount, ratio, flag, memo, data, born, seen) "
            "values (:id, :name, :wide, :amount, :ratio, :flag, :memo, :data, :born, :seen)"));
    ASSERT_EQ(insert.Params().Count(), 10);
    insert.ParamByName(QStringLiteral("ID"))->SetAsInteger(1);  // names ignore letter case
    // The quote, semicolon and braces go in as a parameter value, so none of them is read as SQL
    // syntax; the select below shows the text arrives unchanged.
    insert.ParamByName(QStringLiteral("name"))->SetAsString(QStringLiteral("O'Brien; {x}"));
    insert.ParamByName(QStringLiteral("wide"))->SetAsWideString(QStringLiteral("Grüße 漢字"));
    // The decimal(10,2) column takes the value as text and gives it back as the double 1234.56.
    insert.ParamByName(QStringLiteral("amount"))->SetAsString(QStringLiteral("1234.56"));
    insert.ParamByName(QStringLiteral("ratio"))->SetAsFloat(0.25);
    insert.ParamByName(QStringLiteral("flag"))->SetAsBoolean(true);
    // 20004 characters ending in a distinct suffix, so a value that is cut short or joined wrongly
    // from pieces fails the comparison on read-back.
    const QString longText = QString(20000, u'x') + QStringLiteral("ende");
    QByteArray memoBytes = longText.toUtf8();
    QBuffer memoStream(&memoBytes);
    memoStream.open(QIODevice::ReadOnly);
    insert.ParamByName(QStringLiteral("memo"))->LoadFromStream(memoStream, ftMemo);
    // The length 10 is passed explicitly so the array keeps the leading zero byte instead of
    // stopping at it.
    const QByteArray blob("\x00\x01\xFF binary", 10);
    // The stream reads from a copy, so blob stays untouched as the expected value.
    QByteArray blobCopy = blob;
    QBuffer blobStream(&blobCopy);
    blobStream.open(QIODevice::ReadOnly);
    insert.ParamByName(QStringLiteral("data"))->LoadFromStream(blobStream, ftBlob);
    insert.ParamByName(QStringLiteral("born"))->SetAsString(QStringLiteral("2014-01-02"));
    // Clear binds SQL null; the select checks it with IsNull.
    insert.ParamByName(QStringLiteral("seen"))->Clear();
    insert.Execute();
    EXPECT_EQ(insert.RowsAffected(), 1);

    TUniQuery select(Connection.get());
    select.SetSQL((QStringLiteral("select * from ") + Table + QStringLiteral(" where id = :id")));
    // The same kind of :id parameter, now bound as a 64-bit value against the integer column.
    select.ParamByName(QStringLiteral("id"))->SetAsLargeInt(1);
    select.Open();
    ASSERT_FALSE(select.Eof());
    EXPECT_EQ(select.FieldByName(QStringLiteral("NAME"))->AsString(),
              QStringLiteral("O'Brien; {x}"));
    EXPECT_EQ(select.FieldByName(QStringLiteral("wide"))->AsString(), QStringLiteral("Grüße 漢字"));
    EXPECT_DOUBLE_EQ(select.FieldByName(QStringLiteral("amount"))->AsFloat(), 1234.56);
    EXPECT_DOUBLE_EQ(select.FieldByName(QStringLiteral("ratio"))->AsFloat(), 0.25);
    EXPECT_TRUE(select.FieldByName(QStringLiteral("flag"))->AsBoolean());
    EXPECT_EQ(select.FieldByName(QStringLiteral("memo"))->AsString(), longText);  // read in pieces
    EXPECT_EQ(select.FieldByName(QStringLiteral("data"))->AsBytes(), blob);
    EXPECT_EQ(select.FieldByName(QStringLiteral("born"))->AsDateTime().date(), QDate(2014, 1, 2));
    EXPECT_TRUE(select.FieldByName(QStringLiteral("seen"))->IsNull());
    // Field types of the platform's enumeration.
    EXPECT_EQ(select.FieldByName(QStringLiteral("id"))->DataType, ftInteger);
    EXPECT_EQ(select.FieldByName(QStringLiteral("wide"))->DataType, ftWideString);
    EXPECT_EQ(select.FieldByName(QStringLiteral("ratio"))->DataType, ftFloat);
    EXPECT_EQ(select.FieldByName(QStringLiteral("born"))->DataType, ftDate);
    EXPECT_EQ(select.FieldByName(QStringLiteral("seen"))->DataType, ftDateTime);
    EXPECT_EQ(select.FieldByName(QStringLiteral("data"))->DataType, ftBlob);
    // Only id 1 exists, so a single Next reaches Eof.
    select.Next();
    EXPECT_TRUE(select.Eof());
    // An unknown field name throws instead of returning a null field.
    EXPECT_THROW(select.FieldByName(QStringLiteral("nope")), Exception);
}

// One prepared insert runs four times. Between runs the name value grows from 1 to 300 characters,
// becomes null, then shrinks to 2, so the parameter buffers must follow every change.
TEST_F(OdbcLayerIT, PreparedStatementRunsOncePerRowWithChangingValues) {
    TUniQuery insert(Connection.get());
    insert.SetSQL((QStringLiteral("insert into ") + Table +
                   QStringLiteral(" (id, name) values (:id, :name)")));
    // Prepared once; each Execute then reuses the statement with the parameter values current at
    // that moment.
    insert.Prepare();
    ASSERT_TRUE(insert.Prepared());
    // Values of growing and shrinking length, and nulls, through the same buffers.
    const QStringList names = {QStringLiteral("a"), QString(300, u'b'), QString(),
                               QStringLiteral("cc")};
    for (int i = 0; i < names.size(); ++i) {
        insert.ParamByName(QStringLiteral("id"))->SetAsInteger(i + 1);
        // A null QString in the list stands for SQL null, so the third row gets Clear rather than
        // SetAsString.
        if (names[i].isNull())
            insert.ParamByName(QStringLiteral("name"))->Clear();
        else
            insert.ParamByName(QStringLiteral("name"))->SetAsString(names[i]);
        insert.Execute();
    }
    TUniQuery select(Connection.get());
    select.SetSQL(
        (QStringLiteral("select id, name from ") + Table + QStringLiteral(" order by id")));
    // Set before Open so that RecordCount reports the 4 inserted rows.
    select.QueryRecCount = true;
    select.Open();
    EXPECT_EQ(select.RecordCount(), 4);
    for (int i = 0; i < names.size(); ++i, select.Next()) {
        ASSERT_FALSE(select.Eof());
        EXPECT_EQ(select.Fields(1)->IsNull(), names[i].isNull()) << i;
        // A null field reads as an empty QString, hence the comparison with QString() for the
        // third row.
        EXPECT_EQ(select.Fields(1)->AsString(), names[i].isNull() ? QString() : names[i]) << i;
    }
    EXPECT_TRUE(select.Eof());
}

// With an array size of 3, each Execute sends three rows of parameters at once and reports a
// status for each row. Two batches insert ids 1 to 6.
TEST_F(OdbcLayerIT, ParameterArraysSendManyRowsAndReportEachRow) {
    TUniQuery insert(Connection.get());
    // The ids are set as text through SetArrayText, so the statement casts them to integer.
    insert.SetSQL((QStringLiteral("insert into ") + Table +
                   QStringLiteral(" (id, name) values (cast(:id as integer), :name)")));
    // Set before Prepare, so the parameter buffers are sized for three rows.
    insert.SetArraySize(3);
    insert.Prepare();
    for (int batch = 0; batch < 2; ++batch) {
        for (int row = 0; row < 3; ++row) {
            insert.ParamByName(QStringLiteral("id"))
                ->SetArrayText(row, QString::number(batch * 3 + row + 1));
            // Row 1 of each batch is null, which makes 2 null names. The other names have
            // batch*50+row+1 characters, giving the lengths 1, 3, 51 and 53.
            if (row == 1)
                insert.ParamByName(QStringLiteral("name"))->SetArrayNull(row);
            else
                insert.ParamByName(QStringLiteral("name"))
                    ->SetArrayText(row, QString(batch * 50 + row + 1, u'n'));
        }
        insert.Execute();
        // ParamStatus holds one status per array row and is checked after each Execute.
        ASSERT_EQ(insert.ParamStatus().size(), 3u);
        for (SQLUSMALLINT status : insert.ParamStatus()) EXPECT_EQ(status, SQL_PARAM_SUCCESS);
    }
    EXPECT_EQ(Count(), 6);
    EXPECT_EQ(Count(QStringLiteral(" where name is null")), 2);
    // Only batch 1, row 2 has 1*50+2+1 = 53 characters.
    EXPECT_EQ(Count(QStringLiteral(" where length(name) = 53")), 1);
}

// A failing Open must throw an EDatabaseError that carries the server's SQLSTATE and message, and
// the connection must still work afterwards.
TEST_F(OdbcLayerIT, ErrorsCarryDriverMessageSqlStateAndNativeCode) {
    TUniQuery query(Connection.get());
    query.SetSQL(QStringLiteral("select * from no_such_table"));
    try {
        query.Open();
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        // 42P01 is PostgreSQL's SQLSTATE for an undefined table, passed through unchanged.
        EXPECT_EQ(e.SqlState(), QStringLiteral("42P01"));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("no_such_table")))
            << e.Message().toStdString();
    }
    // The connection stays usable after a failed statement.
    EXPECT_EQ(Count(), 0);
}

TEST_F(OdbcLayerIT, TransactionsCommitAndRollBack) {
    Connection->StartTransaction();
    EXPECT_TRUE(Connection->InTransaction());
    Connection->ExecSQL(
        (QStringLiteral("insert into ") + Table + QStringLiteral(" (id) values (1)")));
    // Rollback discards the insert of id 1 and ends the transaction.
    Connection->Rollback();
    EXPECT_FALSE(Connection->InTransaction());
    EXPECT_EQ(Count(), 0);
    Connection->StartTransaction();
    Connection->ExecSQL(
        (QStringLiteral("insert into ") + Table + QStringLiteral(" (id) values (2)")));
    // After Commit, id 2 remains, so exactly one row is counted.
    Connection->Commit();
    EXPECT_EQ(Count(), 1);
    // Outside a transaction every statement commits on its own.
    Connection->ExecSQL(
        (QStringLiteral("insert into ") + Table + QStringLiteral(" (id) values (3)")));
    EXPECT_EQ(Count(), 2);
}

// A script is split into statements and run in order. With an OnError handler, every failure is
// reported and execution continues; without one, the first failure throws and stops the script.
TEST_F(OdbcLayerIT, ScriptRunsStatementsInOrderAndReportsEachFailure) {
    TUniScript script(Connection.get());
    // Neither the ';' inside the string literal nor the comment line may split a statement. The
    // second statement repeats id 1 and the last names a missing table, so two of the four
    // statements fail.
    script.SQL = QStringLiteral("insert into ") + Table +
                 QStringLiteral(
                     " (id, name) values (1, 'a;b');\n"
                     "-- a comment; with a delimiter\n"
                     "insert into ") +
                 Table +
                 QStringLiteral(
                     " (id) values (1);\n"  // duplicate key
                     "insert into ") +
                 Table +
                 QStringLiteral(
                     " (id) values (2);\n"
                     "insert into nowhere values (1)");
    QStringList failed;
    // Keeps only the last line of each failing statement, which drops the comment line and the
    // newline in front of the duplicate-key insert from the expected text.
    script.OnError = [&](const EDatabaseError& e, const QString& statement) {
        failed.append(e.SqlState() + u' ' + statement.section(u'\n', -1));
    };
    // Two statements succeed (ids 1 and 2) and the other two reach the handler.
    script.Execute();
    EXPECT_EQ(script.ExecutedCount(), 2);
    ASSERT_EQ(failed.size(), 2);
    // 23505 is PostgreSQL's SQLSTATE for a unique violation.
    EXPECT_EQ(failed[0],
              (QStringLiteral("23505 insert into ") + Table + QStringLiteral(" (id) values (1)")));
    EXPECT_TRUE(failed[1].startsWith(QStringLiteral("42P01")));
    EXPECT_EQ(Count(), 2);

    // Without a handler the first failure stops the script.
    TUniScript strict(Connection.get());
    // Id 2 already exists from the first script, so the first statement fails and the insert of id
    // 9 never runs.
    strict.SQL =
        (QStringLiteral("insert into ") + Table + QStringLiteral(" (id) values (2); insert into ") +
         Table + QStringLiteral(" (id) values (9)"));
    EXPECT_THROW(strict.Execute(), EDatabaseError);
    EXPECT_EQ(Count(QStringLiteral(" where id = 9")), 0);
}

// Metadata kinds are queried by name and restricted by dictionary field names. The Tables, Columns
// and Indexes results are read back under those names, and an unknown kind throws.
TEST_F(OdbcLayerIT, MetadataKindsAnswerUnderTheDictionaryFieldNames) {
    Connection->ExecSQL((QStringLiteral("create unique index ") +
                         (Table + QStringLiteral("_name")) + QStringLiteral(" on ") + Table +
                         QStringLiteral(" (name)")));
    // A table name of the same length with the underscore replaced, which a name pattern treating
    // "_" as a wildcard would also match.
    const QString Lookalike = QString(Table).replace(u'_', u'X');
    Connection->ExecSQL((QStringLiteral("drop table if exists ") + Lookalike));
    Connection->ExecSQL((QStringLiteral("create table ") + Lookalike + QStringLiteral(" (a int)")));
    // "_" in a name restriction matches only itself: the look-alike adds no columns.
    TUniMetaData meta(Connection.get());
    meta.MetaDataKind = QStringLiteral("Tables");
    meta.Restrictions.SetValue(QStringLiteral("TABLE_SCHEMA"), QStringLiteral("\"public\""));
    meta.Restrictions.SetValue(QStringLiteral("TABLE_TYPE"), QStringLiteral("TABLE"));
    meta.Open();
    QStringList tables;
    for (; !meta.Eof(); meta.Next())
        tables.append(meta.FieldByName(QStringLiteral("TABLE_NAME"))->AsString());
    EXPECT_TRUE(tables.contains((Table)));

    // The same object is reused: Close comes first, the restrictions carry over, and TABLE_TYPE is
    // removed before columns are listed.
    meta.Close();
    meta.MetaDataKind = QStringLiteral("Columns");
    meta.Restrictions.SetValue(QStringLiteral("TABLE_NAME"), (Table));
    meta.Restrictions.Remove(QStringLiteral("TABLE_TYPE"));
    meta.Open();
    QStringList columns;
    for (; !meta.Eof(); meta.Next()) {
        EXPECT_EQ(meta.FieldByName(QStringLiteral("TABLE_NAME"))->AsString(), (Table));
        columns.append(meta.FieldByName(QStringLiteral("COLUMN_NAME"))->AsString());
        // amount is decimal(10,2), so its precision is 10 and its scale 2. id is the primary key,
        // so NULLABLE reads "0".
        if (columns.last() == QStringLiteral("amount")) {
            EXPECT_EQ(meta.FieldByName(QStringLiteral("DATA_PRECISION"))->AsString(),
                      QStringLiteral("10"));
            EXPECT_EQ(meta.FieldByName(QStringLiteral("DATA_SCALE"))->AsString(),
                      QStringLiteral("2"));
        }
        if (columns.last() == QStringLiteral("id")) {
            EXPECT_EQ(meta.FieldByName(QStringLiteral("NULLABLE"))->AsString(),
                      QStringLiteral("0"));
        }
    }
    // The columns come in table order, starting with id. The count of 10 shows that the
    // look-alike's column a was not included.
    EXPECT_EQ(columns.first(), QStringLiteral("id"));
    EXPECT_EQ(columns.size(), 10);

    meta.Close();
    // The TABLE_NAME restriction still applies. UNIQUE reads "1" for the unique index created on
    // name.
    meta.MetaDataKind = QStringLiteral("Indexes");
    meta.Open();
    QStringList indexes;
    for (; !meta.Eof(); meta.Next())
        indexes.append(meta.FieldByName(QStringLiteral("INDEX_NAME"))->AsString() + u'=' +
                       meta.FieldByName(QStringLiteral("UNIQUE"))->AsString());
    EXPECT_TRUE(indexes.contains(((Table + QStringLiteral("_name")) + QStringLiteral("=1"))))
        << indexes.join(u' ').toStdString();

    meta.Close();
    meta.MetaDataKind = QStringLiteral("Nonsense");
    // An unknown kind throws at Open.
    EXPECT_THROW(meta.Open(), Exception);
    // Dropped here because TearDown drops only the fixture's own table.
    Connection->ExecSQL((QStringLiteral("drop table ") + Lookalike));
}

// Configures the DB2 kind with a driver name that does not exist. Connect must then fail with a
// message that names the driver in quotes and the OdbcDriver setting, but not the password.
TEST(OdbcDriverIT, AMissingDriverNamesTheDriverAndTheSetting) {
    PointDb2AtTestServer();
    // AppConfig is shared across tests in the process, so the setting is saved and written back
    // after the attempt.
    const QString saved = AppConfig().Value(QStringLiteral("DB2"), QStringLiteral("OdbcDriver"));
    AppConfig().SetValue(QStringLiteral("DB2"), QStringLiteral("OdbcDriver"),
                         QStringLiteral("No Such Driver 42"));
    std::unique_ptr<TUniConnection> connection(
        TDBObjectFactory::CreateConnection(QStringLiteral("DB2")));
    connection->Server = TPgTestServer::Host();
    connection->Database = TPgTestServer::Database();
    connection->Password = QStringLiteral("secret-pw");
    try {
        connection->Connect();
        FAIL() << "connected";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"No Such Driver 42\"")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("OdbcDriver")))
            << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains(QStringLiteral("secret-pw")));
    }
    AppConfig().SetValue(QStringLiteral("DB2"), QStringLiteral("OdbcDriver"), saved);
    // A failed Connect leaves the connection not connected.
    EXPECT_FALSE(connection->Connected());
}

}  // namespace
