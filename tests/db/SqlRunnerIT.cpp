// The query window's run against the PostgreSQL test server, with the DB2 kind pointed at
// it: rows changed per statement as psqlODBC tells them, progress, and a failing
// statement that ends the script with the statements before it done.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlRunner.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"

namespace {

class SqlRunnerIT : public ::testing::Test {
protected:
    void SetUp() override {
        Connection = ConnectDb2TestServer();
        Connection->ExecSQL(QStringLiteral("drop table if exists ") + Table);
        Connection->ExecSQL(QStringLiteral("create table ") + Table +
                            QStringLiteral(" (id integer primary key, item varchar(20))"));
        Helper.reset(TDBObjectFactory::CreateDBHelper(QStringLiteral("DB2")));
        Runner = std::make_unique<TSqlRunner>(Connection.get(), Helper.get());
        Runner->OnProgress = [this](qint64 affected) { Progress << affected; };
        Runner->OnError = [this](const QString& error) { Errors << error; };
    }
    void TearDown() override {
        if (Connection) Connection->ExecSQL(QStringLiteral("drop table if exists ") + Table);
    }

    qint64 Count() {
        TUniQuery q(Connection.get());
        q.SetSQL(QStringLiteral("select count(*) from ") + Table);
        q.Open();
        return q.Fields(0)->AsLargeInt();
    }

    std::unique_ptr<TUniConnection> Connection;
    std::unique_ptr<TDBHelper> Helper;
    std::unique_ptr<TSqlRunner> Runner;
    QList<qint64> Progress;
    QStringList Errors;
    const QString Table =
        QStringLiteral("runner_t") + QString::number(QCoreApplication::applicationPid());
};

TEST_F(SqlRunnerIT, ScriptProgressErrorsAndTheResultOfTheLastSelect) {
    QString script;
    for (int i = 1; i <= 2000; ++i)
        script += QStringLiteral("insert into %1 values (%2, 'r%2');\n").arg(Table).arg(i);
    Runner->Run(script);
    EXPECT_EQ(Progress, QList<qint64>({1000, 2000}));
    EXPECT_EQ(Runner->Affected(), 2000);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();

    // The second statement fails: its error, the first statement's rows stay.
    Runner->Run(QStringLiteral("update %1 set item = 'x' where id <= 10;\n"
                               "insert into %1 values (1, 'twice');\n"
                               "delete from %1")
                    .arg(Table));
    EXPECT_TRUE(Runner->Failed());
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("duplicate key"))) << Errors[0].toStdString();
    EXPECT_EQ(Runner->Affected(), 10);
    EXPECT_EQ(Count(), 2000);

    // A script's select is its result, counted, open to be read.
    Errors.clear();
    Runner->Run(QStringLiteral("DEFINE t = %1\ndelete from &&t where id > 3;\n"
                               "select item from &&t order by id")
                    .arg(Table));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    ASSERT_TRUE(Runner->Result());
    EXPECT_EQ(Runner->RecordCount(), 3);
    EXPECT_EQ(Runner->Result()->Fields(0)->AsString(), QStringLiteral("x"));
    EXPECT_EQ(Runner->Affected(), 1997);
}

// The query window's order with the PostgreSQL kind, whose results come through a server
// cursor in portions of 1000 rows: the first rows, then the count on a second statement
// while the cursor stays open, then the rest of the rows.
TEST_F(SqlRunnerIT, CountAfterTheFirstRowsWhileTheServerCursorStaysOpen) {
    Connection->ExecSQL(QStringLiteral("insert into %1 select g, 'r' || g from "
                                       "generate_series(1, 2500) g")
                            .arg(Table));
    std::unique_ptr<TUniConnection> pg(
        TDBObjectFactory::CreateConnection(QStringLiteral("Postgres")));
    pg->Server = TPgTestServer::Host();
    pg->Port = TPgTestServer::Port();
    pg->Database = TPgTestServer::Database();
    pg->Username = TPgTestServer::User();
    pg->Password = TPgTestServer::Password();
    pg->Connect();
    std::unique_ptr<TDBHelper> helper(TDBObjectFactory::CreateDBHelper(QStringLiteral("Postgres")));
    TSqlRunner runner(pg.get(), helper.get());
    runner.CountLater = true;
    runner.Run(QStringLiteral("select id from %1 order by id").arg(Table));
    TUniQuery* result = runner.Result();
    ASSERT_TRUE(result);
    ASSERT_TRUE(runner.CountPending());
    qint64 read = 0, sum = 0;
    for (; read < 100 && !result->Eof(); ++read, result->Next())
        sum += result->Fields(0)->AsLargeInt();
    runner.CountResult(result);
    EXPECT_EQ(runner.RecordCount(), 2500);
    for (; !result->Eof(); ++read, result->Next()) sum += result->Fields(0)->AsLargeInt();
    EXPECT_EQ(read, 2500);
    EXPECT_EQ(sum, 2500 * 2501 / 2);
}

}  // namespace
