// Logons of the DB2 kind against the PostgreSQL test server (config.ini points the kind at
// it through psqlODBC).
#include <gtest/gtest.h>

#include "db/UDBDictionary.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/ULogonOption.h"
#include "db/db2/UDB2DBLogonOption.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"

namespace {

// Asks the server for the id of the process serving this session; a non-empty answer shows the
// connection reaches a live backend, and two different answers show that a reconnect opened a new
// session.
QString BackendPid(TUniConnection* connection) {
    TUniQuery query(connection);
    query.SetSQL(QStringLiteral("select pg_backend_pid()"));
    query.Open();
    return query.Fields(0)->AsString();
}

// Writes the DB2 test settings into a "TargetDB" section of a session file, logs on from that
// section, then checks that Logoff leaves the logon disconnected.
TEST(LogonIT, FromTheTargetDBSectionOfASessionFile) {
    TTestDir dir;
    const QString file = dir.File(QStringLiteral("job.ldr"));
    WriteDb2TestIniSection(file, QStringLiteral("TargetDB"));
    TDBLogon logon(QStringLiteral("DB2"));
    EXPECT_TRUE(logon.LogonFromIni(file, QStringLiteral("TargetDB")));
    EXPECT_TRUE(logon.IsConnected());
    EXPECT_FALSE(BackendPid(logon.Connection()).isEmpty());
    // The entry name takes the form user@host:port:database, built here from the test server's own
    // user, port and database.
    EXPECT_EQ(logon.GetEntryName(), TPgTestServer::User() + QStringLiteral("@127.0.0.1:") +
                                        QString::number(TPgTestServer::Port()) + u':' +
                                        TPgTestServer::Database());
    logon.Logoff();
    EXPECT_FALSE(logon.IsConnected());
}

TEST(LogonIT, FromCommandLineParametersWithEitherKeySet) {
    // Both values of the flag given to Db2TestCmdParams are tried, and the flag is streamed into
    // each failure so the failing round can be told apart.
    for (bool plain : {false, true}) {
        TDBLogon logon(QStringLiteral("DB2"));
        EXPECT_TRUE(logon.LogonFromCmdParams(Db2TestCmdParams(plain))) << plain;
        EXPECT_EQ(logon.Connection()->Database, TPgTestServer::Database());
        EXPECT_FALSE(BackendPid(logon.Connection()).isEmpty());
    }
}

TEST(LogonIT, AWrongPasswordNamesTheDatabaseAndTheServersMessage) {
    TDBLogon logon(QStringLiteral("DB2"));
    try {
        // A failed logon is expected to throw rather than return false; reaching FAIL means the
        // logon went through.
        logon.LogonFromCmdParams(Db2TestCmdParams(false, QStringLiteral("wrong-pw")));
        FAIL() << "logged on";
    } catch (const EDatabaseError& e) {
        const QString prefix = QStringLiteral("Can not via cmd login database ") +
                               TPgTestServer::Database() + QStringLiteral(". ");
        EXPECT_TRUE(e.Message().startsWith(prefix)) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("password authentication failed")))
            << e.Message().toStdString();
        // The server's message is passed on, but the password that was tried must not appear in
        // the text.
        EXPECT_FALSE(e.Message().contains(QStringLiteral("wrong-pw")));
    }
    EXPECT_FALSE(logon.IsConnected());

    TTestDir dir;
    const QString file = dir.File(QStringLiteral("job.ldr"));
    WriteDb2TestIniSection(file, QStringLiteral("TargetDB"));
    // The working section is copied, only its password is changed, and it is written back, so the
    // ini logon fails for the password alone.
    TDB2DBLogonOption option;
    option.LoadFromIni(file, QStringLiteral("TargetDB"));
    option.Password = QStringLiteral("wrong-pw");
    option.SaveToIni(file, QStringLiteral("TargetDB"));
    try {
        logon.LogonFromIni(file, QStringLiteral("TargetDB"));
        FAIL() << "logged on";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Can not via ini login database ") +
                                           TPgTestServer::Database() + QStringLiteral(". ")))
            << e.Message().toStdString();
    }
}

TEST(LogonIT, EnsureConnectedReopensAConnectionTheServerEnded) {
    TDBLogon logon(QStringLiteral("DB2"));
    ASSERT_TRUE(logon.LogonFromCmdParams(Db2TestCmdParams()));
    const QString pid = BackendPid(logon.Connection());
    // Ends the backend from a separate psql session, using the pid read through this connection.
    TPgTestServer::Psql(QStringLiteral("select pg_terminate_backend(") + pid + u')');
    // The dead connection still looks open until a statement finds out.
    EXPECT_TRUE(logon.IsConnected());
    QStringList shown;
    // Collects every message the logon shows; a reopen that works should show none.
    logon.OnShowMessage = [&](const QString& message) { shown.append(message); };
    // DB2's test query does not parse on PostgreSQL, so every check here ends in a reopen;
    // what counts is that the ended session is replaced by a working one.
    EXPECT_TRUE(logon.EnsureConnected());
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u' ').toStdString();
    const QString newPid = BackendPid(logon.Connection());
    // A different pid proves that the ended session was replaced by a new server session.
    EXPECT_NE(newPid, pid);

    // A connection that cannot be reopened reports why and answers false.
    logon.Connection()->Password = QStringLiteral("wrong-pw");
    // The wrong password is set before disconnecting, so the next EnsureConnected has to reopen
    // and that reopen fails.
    logon.Connection()->Disconnect();
    EXPECT_FALSE(logon.EnsureConnected());
    // Exactly one message is shown for the failed reopen, and it carries the server's reason.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("password authentication failed")));
}

TEST(LogonIT, TheFactoryOwnsLogonDictionaryAndConnection) {
    PointDb2AtTestServer();
    TDBObjectFactory factory(QStringLiteral("DB2"));
    EXPECT_EQ(factory.GetKind(), QStringLiteral("DB2"));
    ASSERT_NE(factory.GetDictionary(), nullptr);
    // The dictionary and the logon both hold the factory's connection: the pointers are compared,
    // not copies of the settings.
    EXPECT_EQ(factory.GetDictionary()->Connection(), factory.GetConnection());
    EXPECT_EQ(factory.GetLogon()->Connection(), factory.GetConnection());
    ASSERT_TRUE(factory.GetLogon()->LogonFromCmdParams(Db2TestCmdParams()));
    EXPECT_TRUE(factory.GetConnection()->Connected());
    // The convert factory takes its kind from the connection it is given, here "DB2".
    TDBConvertObjectFactory convert;
    convert.SetConnection(factory.GetConnection());
    EXPECT_EQ(convert.GetKind(), QStringLiteral("DB2"));
}

}  // namespace
