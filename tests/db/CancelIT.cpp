// Cutting work short from another thread (the window's Stop): a statement that the server
// (or the SQLite library) works on for long ends within seconds when its connection is
// cancelled, for the ODBC kinds and SQLite, and the connection works on afterwards.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "base/UAppConfig.h"
#include "base/UException.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "engine/UGridDataConverter.h"
#include "session/UTableDestOptions.h"
#include "session/UTxtSourceOptions.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"

namespace {

QString QueryText(TUniConnection* connection, const QString& sql) {
    TUniQuery query(connection);
    query.SetSQL(sql);
    query.Open();
    return query.Fields(0)->AsString();
}

// Runs `work` on a thread of its own and cancels `connection` from this one after a moment,
// and again every 200 ms until the work has ended; answers the milliseconds from the first
// cancel to the end.
qint64 CancelWhileItRuns(TUniConnection* connection, const std::function<void()>& work,
                         const std::function<bool()>& started) {
    std::atomic<bool> done{false};
    std::thread thread([&] {
        work();
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    while (!done && !started() && waited.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QElapsedTimer clock;
    clock.start();
    while (!done) {
        connection->Cancel();
        for (int i = 0; i < 20 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    thread.join();
    return clock.elapsed();
}

TEST(CancelIT, AStatementOfManySecondsEndsWhenItsConnectionIsCancelled) {
    TTestDir dir;
    const struct {
        const char* Kind;
        const char* Sql;
    } cases[] = {
        {"DB2", "select pg_sleep(60)"},
        {"Postgres", "select pg_sleep(60)"},
        {"Sqlite",
         "with recursive c(x) as (select 1 union all select x + 1 from c where x < 1000000000) "
         "select count(*) from c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        PointDb2AtTestServer();
        TDBObjectFactory factory(QLatin1String(c.Kind));
        if (QLatin1String(c.Kind) == QLatin1String("Sqlite")) {
            factory.GetConnection()->Database = dir.File("long.db");
            factory.GetConnection()->Connect();
        } else {
            ASSERT_TRUE(factory.GetLogon()->LogonFromCmdParams(
                QLatin1String(c.Kind) == QLatin1String("DB2") ? Db2TestCmdParams()
                                                              : PgTestCmdParams()));
        }
        TUniConnection* connection = factory.GetConnection();
        QString error;
        std::atomic<bool> running{false};
        const qint64 ms = CancelWhileItRuns(
            connection,
            [&] {
                try {
                    TUniQuery query(connection);
                    query.ParamCheck = false;
                    query.SetSQL(QLatin1String(c.Sql));
                    running = true;
                    query.Open();
                } catch (const std::exception& e) {
                    error = ExceptionMessage(e);
                }
            },
            [&] {
                if (!running) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return true;
            });
        EXPECT_LT(ms, 10000);
        EXPECT_FALSE(error.isEmpty()) << "the statement was cut short with the database's error";
        // Nothing is left to cancel: the connection goes on.
        EXPECT_EQ(QueryText(connection, "select 1"), "1");
    }
}

}  // namespace
