// Cutting work short from another thread (the window's Stop): a statement that the server
// (or the SQLite library) works on for long ends within seconds when its connection is
// cancelled, for the ODBC kinds and SQLite, and the connection works on afterwards; a
// COPY run of the PostgreSQL kind held by the server ends the same way, and every row it
// read is in the table or in the bad file.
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

// The server holds one row of a COPY batch for a minute; the run is stopped and the
// connection cancelled: the run ends within seconds, every row it handled is in the table
// or in the bad file, and the table holds exactly the rows counted as written.
TEST(CancelIT, AStoppedCopyRunKeepsEveryRowItHandled) {
    const int rowCount = 12000;
    const QString schema = QStringLiteral("cc") + QString::number(QCoreApplication::applicationPid());
    PointDb2AtTestServer();
    AppConfig().SetValue("PostgreSQL", "BulkCopy", "1");
    TDBObjectFactory factory("Postgres");
    ASSERT_TRUE(factory.GetLogon()->LogonFromCmdParams(PgTestCmdParams()));
    TUniConnection* connection = factory.GetConnection();
    connection->ExecSQL("drop schema if exists " + schema + " cascade");
    connection->ExecSQL("create schema " + schema);
    connection->ExecSQL("create table " + schema + ".t (id integer primary key, name text)");
    connection->ExecSQL("create sequence " + schema + ".once");
    connection->ExecSQL("create function " + schema +
                        ".hold() returns trigger as $$ begin if new.id = 7000 and nextval('" +
                        schema + ".once') = 1 then perform pg_sleep(60); end if; return new; "
                        "end $$ language plpgsql");
    connection->ExecSQL("create trigger hold before insert on " + schema +
                        ".t for each row execute function " + schema + ".hold()");
    TTestDir dir;
    QByteArray text = "id,name\r\n";
    for (int id = 1; id <= rowCount; ++id)
        text += QByteArray::number(id) + ",n" + QByteArray::number(id) + "\r\n";
    const QString data = dir.Write("data.txt", text);

    TDBConvertObjectFactory convert;
    convert.SetConnection(connection);
    TTxtSourceOptions source;
    source.FileChoice->FileName = data;
    source.SetFileName(data);
    source.ParseOptions->Delimiter = u',';
    source.ParseOptions->HasHeader = true;
    auto dest = TableDest(&factory, &convert, schema, "t", "Append");
    TTextToTableItem item(&source, dest.get());
    TGridDataConverter converter;
    converter.SetConvertItem(&item.Item);
    std::unique_ptr<TUniConnection> admin = ConnectDb2TestServer();
    const qint64 ms = CancelWhileItRuns(
        connection,
        [&] {
            try {
                converter.Execute();
            } catch (const std::exception& e) {
                ADD_FAILURE() << ExceptionMessage(e).toStdString();
            }
        },
        [&] {
            const bool held =
                QueryText(admin.get(), "select count(*) from pg_stat_activity where "
                                       "wait_event = 'PgSleep' and query ilike '%" +
                                           schema + "%'") != "0";
            if (held) converter.Stop();
            return held;
        });
    EXPECT_LT(ms, 20000);
    const qint64 inTable =
        QueryText(admin.get(), "select count(*) from " + schema + ".t").toLongLong();
    const QStringList badRows = BadFileRows(dir.File("data_bad.csv"), true);
    TConvertStatus* status = converter.Status();
    EXPECT_TRUE(converter.IsStopped());
    EXPECT_GE(status->ConvertedRows + status->ErrorCount, 7000);
    EXPECT_LT(status->ConvertedRows + status->ErrorCount, rowCount);
    EXPECT_EQ(inTable, status->ConvertedRows);
    EXPECT_EQ(badRows.size(), status->ErrorCount);
    connection->ExecSQL("drop schema if exists " + schema + " cascade");
}

}  // namespace
