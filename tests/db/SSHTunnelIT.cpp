// The SSH tunnel against a real sshd on a loopback port (fixture "sshd"), forwarding to
// the PostgreSQL test server.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/ULogonOption.h"
#include "db/USSHConnection.h"
#include "db/UUniDBWriter.h"
#include "db/db2/UDB2DBLogonOption.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "db/postgres/UPostgresDBLogonOption.h"
#include "session/UTableDestOptions.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"

namespace {

// Each test gets a fresh fixture, so KeyStore and Files are new folders for every test. The
// key-store folder is handed to every TSSHConnection the tests open.
class SSHTunnelIT : public ::testing::Test {
protected:
    void SetUp() override {
        // The DB2 kind is pointed at the PostgreSQL test server here, before any test logs on with
        // it; the tests then query PostgreSQL functions through DB2 connections.
        if (!TSshdTestServer::Available()) GTEST_SKIP() << "no test sshd here (needs root)";
        PointDb2AtTestServer();
    }

    // Password authentication by default. DestPort is the PostgreSQL server's port, the end the
    // tunnel forwards to.
    void Configure(TSSHConnection& ssh) {
        ssh.Host = QStringLiteral("127.0.0.1");
        ssh.Port = TSshdTestServer::Port();
        ssh.UserName = TSshdTestServer::User();
        ssh.Password = TSshdTestServer::Password();
        ssh.DestPort = TPgTestServer::Port();
        // This fixed local port is where clients connect; the database connections below use
        // ssh.LocalPort so both ends agree. The Postgres test uses 24219 instead.
        ssh.LocalPort = 24217;
        ssh.KeyStoreFolder = KeyStore.Path();
    }

    // Accepts the server key once, as a person would in the dialog.
    void AcceptServerKey() {
        TSSHConnection ssh;
        Configure(ssh);
        // Answering true accepts the unknown key, which stores it in the KeyStore folder. Later
        // connections with the same folder then open without this handler.
        ssh.OnUnknownServerKey = [](const QString&, const QString&, int, const QString&) {
            return true;
        };
        // Opening is what triggers the key question; the tunnel is closed at once because only the
        // stored key is wanted.
        ssh.OpenTunnel();
        ssh.CloseTunnel();
    }

    // The section of a session file that logs on through the tunnel.
    QString WriteSection(const QString& sshPassword) {
        const QString file = Files.File(QStringLiteral("job.ldr"));
        WriteDb2TestIniSection(file, QStringLiteral("TargetDB"));
        TDB2DBLogonOption option;
        ThroughTunnel(option, file, sshPassword);
        return file;
    }

    // The logon section of the file given the test sshd's tunnel, its password kept.
    static void ThroughTunnel(TDBLogonOption& option, const QString& file,
                              const QString& sshPassword) {
        // The existing section is loaded first, so its database keys survive, and it is then saved
        // back with the SSH values added.
        option.LoadFromIni(file, QStringLiteral("TargetDB"));
        option.UseSSH = true;
        option.SSHOption()->SSHHost = QStringLiteral("127.0.0.1");
        option.SSHOption()->SSHPort = TSshdTestServer::Port();
        option.SSHOption()->SSHUserName = TSshdTestServer::User();
        // The password is saved with the section, so a logon from the file alone has the SSH
        // password it needs.
        option.SSHOption()->SSHSavePassword = true;
        option.SSHOption()->SSHPassword = sshPassword;
        option.SaveToIni(file, QStringLiteral("TargetDB"));
    }

    TTestDir KeyStore;
    TTestDir Files;
};

TEST_F(SSHTunnelIT, AnUnknownServerKeyIsRefusedUnattendedAndKeptOnceAccepted) {
    TSSHConnection ssh;
    Configure(ssh);
    const QString fingerprint = TSshdTestServer::HostKeyFingerprint();
    // The fingerprint is in the SHA256: form, the text the refusal message is expected to carry.
    ASSERT_TRUE(fingerprint.startsWith(QStringLiteral("SHA256:")));
    try {
        // No OnUnknownServerKey handler is set, so the unknown key has no one to accept it and
        // opening must throw.
        ssh.OpenTunnel();
        FAIL() << "unknown key accepted";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("127.0.0.1"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(fingerprint)) << e.Message().toStdString();
    }
    EXPECT_FALSE(ssh.Connected());

    // The question names the fingerprint and the key size; OK stores the key.
    QString question;
    ssh.OnUnknownServerKey = [&](const QString&, const QString&, int, const QString& text) {
        question = text;
        return true;
    };
    ssh.OpenTunnel();
    EXPECT_TRUE(ssh.Connected());
    // The whole question text is compared, \r\n line breaks included; the handler's text argument
    // is the only one checked.
    EXPECT_EQ(question, QStringLiteral("The authenticity of server can not be verified.\r\n"
                                       "Fingerprint for the key received from server: ") +
                            fingerprint +
                            QStringLiteral(".\r\nKey length: 256 bits.\r\n"
                                           "Are you sure you want to continue connecting?"));
    ssh.CloseTunnel();

    // Known now: no question asked.
    TSSHConnection again;
    Configure(again);
    again.OpenTunnel();
    EXPECT_TRUE(again.Connected());
    again.CloseTunnel();
}

TEST_F(SSHTunnelIT, ConnectionsThroughTheTunnelReachTheDatabase) {
    AcceptServerKey();
    TSSHConnection ssh;
    Configure(ssh);
    // The password is cleared, so the public key is the only way this logon can succeed.
    ssh.AuthenticationKind = QStringLiteral("PublicKey");
    ssh.KeyName = TSshdTestServer::ClientKeyFile();
    ssh.Password.clear();
    ssh.OpenTunnel();
    // Two connections at once through the same tunnel.
    auto first = ConnectDb2TestServer(QStringLiteral("127.0.0.1"), ssh.LocalPort);
    auto second = ConnectDb2TestServer(QStringLiteral("127.0.0.1"), ssh.LocalPort);
    TUniQuery query(first.get());
    // 200000 characters cannot pass in one forwarding buffer, so the data must be relayed in
    // pieces and put back together intact.
    query.SetSQL(QStringLiteral("select repeat('x', 200000)"));  // more than one forwarding buffer
    query.Open();
    EXPECT_EQ(query.Fields(0)->AsString().size(), 200000);
    TUniQuery other(second.get());
    other.SetSQL(QStringLiteral("select 42"));
    other.Open();
    EXPECT_EQ(other.Fields(0)->AsInteger(), 42);
    // The database clients are disconnected before the tunnel they run through is closed.
    first->Disconnect();
    second->Disconnect();
    ssh.CloseTunnel();
    EXPECT_FALSE(ssh.Connected());
}

TEST_F(SSHTunnelIT, LogonFromIniThroughTheTunnel) {
    AcceptServerKey();
    const QString file = WriteSection(TSshdTestServer::Password());
    {
        TDBLogon logon(QStringLiteral("DB2"));
        // The ini section holds no key-store folder or local port, so both are set on the logon's
        // own SSH connection before LogonFromIni.
        logon.SSHConnection()->KeyStoreFolder = KeyStore.Path();
        logon.SSHConnection()->LocalPort = 24217;
        ASSERT_TRUE(logon.LogonFromIni(file, QStringLiteral("TargetDB")));
        EXPECT_TRUE(logon.SSHConnection()->Connected());
        // The database connection is rewritten to the loopback host and the tunnel's local port,
        // not the server named in the section.
        EXPECT_EQ(logon.Connection()->Server, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(logon.Connection()->Port, logon.SSHConnection()->LocalPort);
        TUniQuery query(logon.Connection());
        query.SetSQL(QStringLiteral("select inet_server_port()"));
        query.Open();
        // inet_server_port() returns the port the server itself listens on; equal to the
        // PostgreSQL test port, it shows the query really crossed the tunnel.
        EXPECT_EQ(query.Fields(0)->AsInteger(), TPgTestServer::Port());
        logon.Logoff();
        // Logoff also closes the tunnel.
        EXPECT_FALSE(logon.SSHConnection()->Connected());
    }
    // A wrong SSH password fails at the tunnel, before the database.
    const QString bad = WriteSection(QStringLiteral("wrong-ssh-pw"));
    TDBLogon logon(QStringLiteral("DB2"));
    logon.SSHConnection()->KeyStoreFolder = KeyStore.Path();
    try {
        logon.LogonFromIni(bad, QStringLiteral("TargetDB"));
        FAIL() << "logged on";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Can not via ini login database ") +
                                           TPgTestServer::Database() +
                                           QStringLiteral(". At SSH connect: ")))
            << e.Message().toStdString();
        // The error names the database and the SSH step, but the submitted password must not
        // appear in it.
        EXPECT_FALSE(e.Message().contains(QStringLiteral("wrong-ssh-pw")));
    }
    EXPECT_FALSE(logon.IsConnected());
}

// The PostgreSQL kind's COPY opens connections of its own with the logon's values: through
// the tunnel's local port when the logon went through the tunnel.
TEST_F(SSHTunnelIT, PostgresKindAppendsWithCopyThroughTheTunnel) {
    AcceptServerKey();
    const QString file = Files.File(QStringLiteral("pg.ldr"));
    WritePgTestIniSection(file, QStringLiteral("TargetDB"));
    TPostgresDBLogonOption option;
    ThroughTunnel(option, file, TSshdTestServer::Password());

    TDBObjectFactory factory(QStringLiteral("Postgres"));
    factory.GetLogon()->SSHConnection()->KeyStoreFolder = KeyStore.Path();
    // A port other than 24217 is used here.
    factory.GetLogon()->SSHConnection()->LocalPort = 24219;
    ASSERT_TRUE(factory.GetLogon()->LogonFromIni(file, QStringLiteral("TargetDB")));
    ASSERT_EQ(factory.GetConnection()->Port, factory.GetLogon()->SSHConnection()->LocalPort);
    // The process id in the schema name keeps concurrent runs apart; the schema is dropped first
    // in case an earlier run left it behind.
    const QString schema =
        QStringLiteral("sshc") + QString::number(QCoreApplication::applicationPid());
    TPgTestServer::Psql(QStringLiteral("drop schema if exists ") + schema +
                        QStringLiteral(" cascade; create schema ") + schema +
                        QStringLiteral("; create table ") + schema +
                        QStringLiteral(".t (id integer, name text)"));
    TDBConvertObjectFactory convert;
    convert.SetConnection(factory.GetConnection());
    auto dest = TableDest(&factory, &convert, schema, QStringLiteral("t"), QStringLiteral("Append"));
    QList<QStringList> rows;
    for (int id = 1; id <= 300; ++id)
        rows << QStringList{QString::number(id), QString(500, u'x')};  // past one forwarding buffer
    TUniDBWriter* writer = PreparedWriter(dest.get());
    const TWriteLog log = WriteRows(writer, rows);
    // The writer must have picked COPY, which opens its own connections with the logon's values,
    // so these too go through the tunnel's local port.
    EXPECT_EQ(writer->Strategy(), QStringLiteral("copy"));
    EXPECT_TRUE(log.WriteErrors.isEmpty()) << log.WriteErrors.join(u'\n').toStdString();
    EXPECT_EQ(TPgTestServer::Psql(QStringLiteral("select count(*), sum(length(name)) from ") +
                                  schema + QStringLiteral(".t"))
                  .trimmed(),
              QStringLiteral("300|150000"));
    factory.GetLogon()->Logoff();
    // The schema is dropped only after the logoff, and only when the assertions above did not stop
    // the test.
    TPgTestServer::Psql(QStringLiteral("drop schema if exists ") + schema +
                        QStringLiteral(" cascade"));
}

}  // namespace
