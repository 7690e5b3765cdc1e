// The query window's run on a real SQLite file: query or script, progress, errors, DEFINE
// variables and macros, and a result left open to be read in portions.
#include <gtest/gtest.h>

#include <memory>

#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlRunner.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "db/odbc/UUniScript.h"
#include "formats/UDefinedValuesParser.h"
#include "tests/common/TestSupport.h"

namespace {

class SqlRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Connection.reset(TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
        Connection->Database = Dir.File(QStringLiteral("runner.db"));
        Connection->Connect();
        // Thousands of statements, each committed on its own: not every one to the disk.
        Connection->ExecSQL(QStringLiteral("pragma synchronous = off"));
        Connection->ExecSQL(
            QStringLiteral("create table orders (id integer primary key, item text)"));
        Connection->ExecSQL(
            QStringLiteral("insert into orders values (1, 'tea'), (2, 'rice'), (3, 'salt')"));
        Helper.reset(TDBObjectFactory::CreateDBHelper(QStringLiteral("Sqlite")));
        Runner = std::make_unique<TSqlRunner>(Connection.get(), Helper.get());
        Runner->OnProgress = [this](qint64 affected) { Progress << affected; };
        Runner->OnError = [this](const QString& error) { Errors << error; };
    }

    qint64 Count(const QString& table) {
        TUniQuery q(Connection.get());
        q.SetSQL(QStringLiteral("select count(*) from ") + table);
        q.Open();
        return q.Fields(0)->AsLargeInt();
    }

    // The values of the result's first column, read to its end.
    QStringList ResultColumn() {
        QStringList values;
        for (TUniQuery* q = Runner->Result(); q && !q->Eof(); q->Next())
            values << q->Fields(0)->AsString();
        return values;
    }

    TTestDir Dir;
    std::unique_ptr<TUniConnection> Connection;
    std::unique_ptr<TDBHelper> Helper;
    std::unique_ptr<TSqlRunner> Runner;
    QList<qint64> Progress;
    QStringList Errors;
};

TEST_F(SqlRunnerTest, ASelectRunsAsOneQueryWithItsRowsCountedAndLeftOpen) {
    Runner->Run(QStringLiteral("  \n SELECT id, item FROM orders ORDER BY id;"));
    EXPECT_TRUE(Runner->RanAsQuery());
    EXPECT_FALSE(Runner->Failed());
    ASSERT_TRUE(Runner->Result());
    EXPECT_EQ(Runner->RecordCount(), 3);
    EXPECT_EQ(ResultColumn(), QStringList({"1", "2", "3"}));

    // A text that is no select runs as a script; its last statement that returns rows is
    // the result, and the rows of the others are the affected total.
    Runner->Run(
        QStringLiteral("-- add one\ninsert into orders values (4, 'soy');\n"
                       "select item from orders where id > 3;\n"
                       "update orders set item = upper(item) where id < 3"));
    EXPECT_FALSE(Runner->RanAsQuery());
    EXPECT_EQ(Runner->Affected(), 3);
    EXPECT_EQ(Runner->RecordCount(), 1);
    EXPECT_EQ(ResultColumn(), QStringList({"soy"}));

    Runner->Run(QStringLiteral("delete from orders where id = 4"));
    EXPECT_EQ(Runner->Affected(), 1);
    EXPECT_FALSE(Runner->Result());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// The query window shows the first rows before it counts them: with CountLater a run leaves
// the count pending, the rows read so far stay read, and CountResult counts the result of a
// query and of a script alike.
TEST_F(SqlRunnerTest, CountLaterCountsTheResultAfterItsFirstRows) {
    Runner->CountLater = true;
    const struct {
        const char* Text;
        qint64 Count;
    } cases[] = {
        {"select id, item from orders order by id", 3},
        {"update orders set item = item where id = 1;\nselect item from orders where id > 1", 2}};
    for (const auto& c : cases) {
        Runner->Run(QString::fromUtf8(c.Text));
        TUniQuery* result = Runner->Result();
        ASSERT_TRUE(result) << c.Text;
        EXPECT_FALSE(Runner->RecordCountOn()) << c.Text;
        EXPECT_TRUE(Runner->CountPending()) << c.Text;
        const QString first = result->Fields(0)->AsString();
        result->Next();
        Runner->CountResult(result);
        EXPECT_FALSE(Runner->CountPending()) << c.Text;
        EXPECT_EQ(Runner->RecordCount(), c.Count) << c.Text;
        // The rows go on where they were.
        QStringList rest;
        for (; !result->Eof(); result->Next()) rest << result->Fields(0)->AsString();
        EXPECT_EQ(rest.size() + 1, c.Count) << c.Text;
        EXPECT_FALSE(rest.contains(first)) << c.Text;
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// Progress at each multiple of 1000 rows changed; one statement of 2500 rows is one
// step and shows none.
TEST_F(SqlRunnerTest, AScriptReportsProgressAtEachThousandRows) {
    Connection->ExecSQL(QStringLiteral("create table n (v integer)"));
    QString script;
    for (int i = 1; i <= 2000; ++i) script += QStringLiteral("insert into n values (%1);\n").arg(i);
    Runner->Run(script);
    EXPECT_EQ(Progress, QList<qint64>({1000, 2000}));
    EXPECT_EQ(Runner->Affected(), 2000);

    Progress.clear();
    Runner->Run(QStringLiteral(
        "insert into n select a.v * 10000 + b.v from n a, n b where a.v <= 5 and b.v <= 500"));
    EXPECT_EQ(Runner->Affected(), 2500);
    EXPECT_TRUE(Progress.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("n")), 4500);
}

TEST_F(SqlRunnerTest, AFailingStatementEndsTheScriptAndTheOnesBeforeItStayDone) {
    Runner->Run(
        QStringLiteral("insert into orders values (5, 'oil');\n"
                       "insert into nowhere values (1);\n"
                       "insert into orders values (6, 'salt')"));
    EXPECT_TRUE(Runner->Failed());
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("no such table: nowhere")))
        << Errors[0].toStdString();
    EXPECT_EQ(Runner->Affected(), 1);
    EXPECT_EQ(Count(QStringLiteral("orders")), 4);

    Errors.clear();
    Runner->Run(QStringLiteral("select nothing from orders"));
    EXPECT_TRUE(Runner->Failed());
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_FALSE(Runner->Result());
}

// The DEFINE line is kept out of what runs (it would be a syntax error glued to the
// statement); a macro left is asked.
TEST_F(SqlRunnerTest, DefineVariablesAndMacrosAreResolvedBeforeTheRun) {
    struct TRestore {
        TDefinedValuesParser::TAskValueFunc Saved = TDefinedValuesParser::DefaultAskValue();
        ~TRestore() { TDefinedValuesParser::DefaultAskValue() = Saved; }
    } restore;
    QStringList asked;
    TDefinedValuesParser::DefaultAskValue() = [&](const QString&, const QString& prompt,
                                                  QString& value) {
        asked << prompt;
        value = QStringLiteral("2");
        return true;
    };
    Runner->Run(QStringLiteral("DEFINE tab = orders\nselect item from &&tab where id = &&id"));
    EXPECT_FALSE(Runner->Failed()) << Errors.join(u'\n').toStdString();
    EXPECT_EQ(Runner->RunText(), QStringLiteral("\nselect item from orders where id = 2"));
    EXPECT_EQ(asked, QStringList({"Enter value for \"id\""}));
    EXPECT_EQ(ResultColumn(), QStringList({"rice"}));

    // In a script too.
    Runner->Run(QStringLiteral("DEFINE t=orders\ndelete from &&t where id = 3;\nDEFINE u=x\n"));
    EXPECT_FALSE(Runner->Failed()) << Errors.join(u'\n').toStdString();
    EXPECT_EQ(Count(QStringLiteral("orders")), 2);
}

// The script runner's event after each statement, and a result whose rows are read as the
// caller reads them.
TEST_F(SqlRunnerTest, TheScriptRunnerTellsRowsPerStatementAndKeepsTheLastResultOpen) {
    TUniScript script(Connection.get());
    script.KeepResult = true;
    script.SQL = QStringLiteral(
        "select * from orders; update orders set item = item where id < 3; "
        "create table m (a text); select ':x' as a, id from orders order by id");
    QStringList events;
    script.OnAfterStatement = [&](const QString& statement, qint64 affected, bool rows) {
        events << QStringLiteral("%1 %2 %3").arg(statement.left(6)).arg(affected).arg(rows);
    };
    script.Execute();
    EXPECT_EQ(events, QStringList({"select -1 1", "update 2 0", "create 0 0", "select -1 1"}));
    ASSERT_TRUE(script.Result());
    EXPECT_EQ(script.Result()->Fields(0)->AsString(), QStringLiteral(":x"));
    EXPECT_EQ(script.Result()->RecNo(), 1);
    std::unique_ptr<TUniQuery> result = script.TakeResult();
    EXPECT_FALSE(script.Result());
    result->Next();
    EXPECT_EQ(result->Fields(1)->AsString(), QStringLiteral("2"));
}

TEST(SqlRunnerSeconds, ArePlainDecimals) {
    EXPECT_EQ(TSqlRunner::SecondsText(125), QStringLiteral("0.125"));
    EXPECT_EQ(TSqlRunner::SecondsText(2000), QStringLiteral("2"));
    EXPECT_EQ(TSqlRunner::SecondsText(1500), QStringLiteral("1.5"));
    EXPECT_EQ(TSqlRunner::SecondsText(0), QStringLiteral("0"));
}

}  // namespace
