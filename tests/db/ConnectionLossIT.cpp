// The server connection ends in the middle of a run: one connection ended by
// pg_terminate_backend from another (as an administrator or a failing server would end it),
// or the server no longer reachable at all (every connection goes through a forwarder on a
// loopback port, which is closed). For each write strategy: the rows of a transaction that
// did not commit are rejected as their source rows and are not counted as written; where the
// connection is gone for good the item stops, and the rows after the last one read stay in
// the file (not read, not in the bad file); a Replace that fails leaves the table's old rows.
// Up to the stop every row of the file is in the table or in the bad file, in file order.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/UAppConfig.h"
#include "base/ULogger.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/UUniDBWriter.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "db/postgres/UPostgresWriter.h"
#include "engine/UGridDataConverter.h"
#include "engine/UIterativeConverter.h"
#include "session/UConvertItem.h"
#include "session/UConvertMiscOptions.h"
#include "session/UConvertRowsSelectOptions.h"
#include "session/UConvertTypeOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTxtSourceOptions.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"

namespace {

// Forwards TCP connections from a loopback port to the test server until it is closed;
// then every connection through it ends and new ones are refused: the server is gone for
// whoever reaches it this way.
class TForwarder {
public:
    TForwarder() {
        FListen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(FListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(FListen, 16);
        socklen_t length = sizeof address;
        getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &length);
        FPort = ntohs(address.sin_port);
        FAccepting = std::thread([this] { Accept(); });
    }
    ~TForwarder() {
        Close();
        if (FAccepting.joinable()) FAccepting.join();
        for (std::thread& pump : FPumps)
            if (pump.joinable()) pump.join();
    }
    int Port() const { return FPort; }
    // Ends every connection and takes no new one.
    void Close() {
        if (FClosed.exchange(true)) return;
        shutdown(FListen, SHUT_RDWR);
        close(FListen);
        std::lock_guard<std::mutex> lock(FMutex);
        for (int fd : FSockets) shutdown(fd, SHUT_RDWR);
    }

private:
    void Accept() {
        while (!FClosed) {
            const int client = accept(FListen, nullptr, nullptr);
            if (client < 0) return;
            const int server = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(quint16(TPgTestServer::Port()));
            inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
            if (FClosed ||
                connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                close(client);
                close(server);
                continue;
            }
            std::lock_guard<std::mutex> lock(FMutex);
            FSockets.push_back(client);
            FSockets.push_back(server);
            FPumps.emplace_back([client, server] { Pump(client, server); });
        }
    }
    static void Pump(int a, int b) {
        pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
        char buffer[65536];
        for (;;) {
            if (poll(fds, 2, -1) < 0) break;
            bool done = false;
            for (int i = 0; i < 2 && !done; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n <= 0 || write(fds[1 - i].fd, buffer, size_t(n)) != n) done = true;
            }
            if (done) break;
        }
        shutdown(a, SHUT_RDWR);
        shutdown(b, SHUT_RDWR);
        close(a);
        close(b);
    }

    int FListen = -1;
    int FPort = 0;
    std::atomic<bool> FClosed{false};
    std::thread FAccepting;
    std::mutex FMutex;
    std::vector<int> FSockets;
    std::vector<std::thread> FPumps;
};

QString QueryText(TUniConnection* connection, const QString& sql) {
    TUniQuery query(connection);
    query.SetSQL(sql);
    query.Open();
    return query.Fields(0)->AsString();
}

TEST(ConnectionLossIT, RowsNotCommittedAreRejectedAndAConnectionGoneForGoodStopsTheItem) {
    enum TEnd { EndOdbc, EndCopy, EndServer };
    const struct {
        const char* LoadType;
        const char* Strategy;
        TEnd End;          // the ODBC connection ended, the COPY connection, or the server gone
        int EndAfter;      // ... after this many rows of the file
        qint64 Committed;  // rows of the file in the table afterwards (a Replace that failed:
                           // 0, and the table keeps its old rows)
        qint64 LastRead;   // rows 1 to LastRead were read: those not committed are in the bad
                           // file (in order), the ones after stay unread
        const char* Said;  // what the run says of it (in its error texts), or null
    } cases[] = {
        // Committed every 1000 rows: rows 1001 to 1500 are in the open transaction; row
        // 1501 finds the connection gone and the item stops.
        {"Upsert", "one_by_one", EndOdbc, 1500, 1000, 1501,
         "500 rows written since the last commit"},
        // After the last row: the commit at the end of the item fails.
        {"Upsert", "one_by_one", EndOdbc, 2500, 2000, 2500,
         "500 rows written since the last commit"},
        // Groups of 100, each committed as it goes: the group of rows 101 to 200 is sent
        // after the connection ended, and the item stops.
        {"Append", "values_array", EndOdbc, 150, 100, 200, "The connection to the database is gone"},
        // COPY has a connection of its own: the end of the ODBC connection loses nothing.
        {"Append", "copy", EndOdbc, 150, 2500, 2500, nullptr},
        // The end of the COPY connection is said; its batch goes one by one over the ODBC
        // connection and the next batch has a new COPY connection: nothing is lost.
        {"Append", "copy", EndCopy, 1550, 2500, 2500, "The COPY connection was lost"},
        // The server gone for good: the batch of rows 1501 to 1600 is lost and the item
        // stops, instead of every later row being sent and rejected one by one.
        {"Append", "copy", EndServer, 1550, 1500, 1600, "The connection to the database is gone"},
        // A Replace in one transaction: when it is lost, the old rows stay.
        {"Replace", "values_array", EndOdbc, 150, 0, 200, "the table keeps its old rows"},
        {"Replace", "copy", EndCopy, 1550, 0, 1600, "the table keeps its old rows"},
    };
    const int rowCount = 2500;
    const QString schema =
        QStringLiteral("cl") + QString::number(QCoreApplication::applicationPid());
    // The COPY connections of this process, told apart from every other by their name.
    const QByteArray appName = "tavrine_cl_" + QByteArray::number(QCoreApplication::applicationPid());
    qputenv("PGAPPNAME", appName);
    std::unique_ptr<TUniConnection> admin(TDBObjectFactory::CreateConnection("Postgres"));
    admin->Server = TPgTestServer::Host();
    admin->Port = TPgTestServer::Port();
    admin->Database = TPgTestServer::Database();
    admin->Username = TPgTestServer::User();
    admin->Password = TPgTestServer::Password();
    admin->Connect();
    admin->ExecSQL("drop schema if exists " + schema + " cascade");
    admin->ExecSQL("create schema " + schema);
    TTestDir dir;
    QByteArray text = "id,name\r\n";
    for (int id = 1; id <= rowCount; ++id)
        text += QByteArray::number(id) + ",n" + QByteArray::number(id) + "\r\n";
    const QString data = dir.Write("data.txt", text);
    const QString bad = dir.File("data_bad.csv");

    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.LoadType) + " " + c.Strategy + " " + std::to_string(c.End));
        const bool replace = QLatin1String(c.LoadType) == QLatin1String("Replace");
        QFile::remove(dir.File("data_rejects.csv"));
        admin->ExecSQL("drop table if exists " + schema + ".t");
        admin->ExecSQL("create table " + schema + ".t (id integer primary key, name varchar(40))");
        // Old rows, which a Replace that fails must leave as they are.
        if (replace) admin->ExecSQL("insert into " + schema + ".t values (9001, 'old'), (9002, 'old')");
        QFile::remove(bad);
        PointDb2AtTestServer();
        AppConfig().SetValue("PostgreSQL", "BulkCopy",
                             QLatin1String(c.Strategy) == QLatin1String("copy") ? "1" : "0");
        std::unique_ptr<TForwarder> forwarder;
        QStringList logon = PgTestCmdParams();
        if (c.End == EndServer) {
            forwarder = std::make_unique<TForwarder>();
            logon.replaceInStrings(QRegularExpression("^pg_port=.*"),
                                   "pg_port=" + QString::number(forwarder->Port()));
        }
        TDBObjectFactory factory("Postgres");
        ASSERT_TRUE(factory.GetLogon()->LogonFromCmdParams(logon));
        TDBConvertObjectFactory convert;
        convert.SetConnection(factory.GetConnection());
        const QString pid = QueryText(factory.GetConnection(), "select pg_backend_pid()");

        TTxtSourceOptions source;
        source.FileChoice->FileName = data;
        source.SetFileName(data);
        source.ParseOptions->Delimiter = u',';
        source.ParseOptions->HasHeader = true;
        auto dest = TableDest(&factory, &convert, schema, "t", QLatin1String(c.LoadType), "id");
        if (auto* pg = dynamic_cast<TPostgresWriter*>(PreparedWriter(dest.get())))
            pg->CopyBatchRows = 100;  // many batches, so that one is lost on the way
        TTextToTableItem item(&source, dest.get());
        item.Misc.ErrorsToAllow = 0;  // no limit: every row is tried
        TGridDataConverter converter;
        converter.SetConvertItem(&item.Item);
        // What the run says: its errors, and the lines of the run's log.
        QStringList said;
        converter.Status()->OnError = [&](TConvertStatus* s) { said << s->ErrorText; };
        TMemoryLogAppender runLog;
        runLog.SetLevelInfo();
        CmdLineLog()->AddAppender(&runLog);
        int handled = 0;
        converter.Status()->OnProgress = [&](TConvertStatus*) {
            if (++handled != c.EndAfter) return;
            if (c.End == EndServer)
                forwarder->Close();
            else if (c.End == EndOdbc)
                admin->ExecSQL("select pg_terminate_backend(" + pid + ", 10000)");
            else
                admin->ExecSQL("select pg_terminate_backend(pid, 10000) from pg_stat_activity "
                               "where application_name = '" + QString::fromLatin1(appName) +
                               "' and pid <> pg_backend_pid() and pid <> " + pid);
        };
        bool stopped = false;
        try {
            converter.Execute();
        } catch (const std::exception& e) {
            stopped = true;
            said << ExceptionMessage(e);
        }
        CmdLineLog()->RemoveAppender(&runLog);
        said << runLog.Lines;
        AppConfig().SetValue("PostgreSQL", "BulkCopy", "1");

        auto* writer = dynamic_cast<TUniDBWriter*>(dest->GetDataWriter());
        ASSERT_NE(writer, nullptr);
        EXPECT_EQ(writer->Strategy(), QLatin1String(c.Strategy));
        // The table: the committed rows of the file, or a failed Replace's old rows.
        const QString table = schema + ".t";
        if (replace && c.Committed == 0)
            EXPECT_EQ(QueryText(admin.get(), "select string_agg(id::text, ',' order by id) from " + table),
                      QStringLiteral("9001,9002"));
        else
            EXPECT_EQ(QueryText(admin.get(), "select count(*) || ',' || coalesce(max(id), 0) from " +
                                                 table + " where id < 9000"),
                      QString::number(c.Committed) + u',' + QString::number(c.Committed));
        // The item stops where the connection is gone for good, and only there.
        EXPECT_EQ(stopped, c.LastRead < rowCount) << said.join("\n").toStdString();
        // The bad file: the rows read and not committed, in file order; the rows after the
        // last one read are in neither.
        const QStringList badRows = BadFileRows(bad, true);
        ASSERT_EQ(badRows.size(), c.LastRead - c.Committed) << said.join("\n").toStdString();
        if (!badRows.isEmpty()) {
            EXPECT_EQ(badRows.first(), QString("\"%1\",\"n%1\"").arg(c.Committed + 1));
            EXPECT_EQ(badRows.last(), QString("\"%1\",\"n%1\"").arg(c.LastRead));
        }
        EXPECT_EQ(rowCount, c.Committed + badRows.size() + (rowCount - c.LastRead));
        EXPECT_EQ(converter.Status()->ConvertedRows, c.Committed);
        EXPECT_EQ(converter.Status()->ErrorCount, badRows.size());
        // The reject log has a line for each of them, with its place in the file.
        if (!badRows.isEmpty()) {
            const QStringList rejects =
                QString::fromUtf8(ReadFileBytes(dir.File("data_rejects.csv")))
                    .split("\r\n", Qt::SkipEmptyParts);
            ASSERT_EQ(rejects.size(), badRows.size() + 1);
            EXPECT_TRUE(rejects.at(1).contains(QString("\",\"%1\",\"%2\",")
                                                   .arg(c.Committed + 2)
                                                   .arg(c.Committed + 1)))
                << rejects.at(1).toStdString();
        }
        if (c.Said) {
            EXPECT_FALSE(said.filter(QLatin1String(c.Said)).isEmpty())
                << said.join("\n").toStdString();
        }
    }
    qunsetenv("PGAPPNAME");
    admin->ExecSQL("drop schema if exists " + schema + " cascade");
}

}  // namespace
