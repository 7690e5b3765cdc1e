#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TUniConnection;

// The DB2 kind pointed at the PostgreSQL test server through psqlODBC: a config.ini in the
// test HOME (section "DB2": driver "PostgreSQL Unicode" and a template in its keywords),
// loaded into AppConfig(). Every helper below calls it first; calling it again is cheap.
void PointDb2AtTestServer();

// A connection of the DB2 kind to the test server, open.
std::unique_ptr<TUniConnection> ConnectDb2TestServer();

// The logon values of the test server as command-line parameters ("db2_" keys unless
// `plainKeys`) and as an ini section.
QStringList Db2TestCmdParams(bool plainKeys = false, const QString& password = QString());
void WriteDb2TestIniSection(const QString& file, const QString& section);

// The logon of the PostgreSQL kind to the test server, as command-line parameters ("pg_"
// keys) and as an ini section.
QStringList PgTestCmdParams(const QString& password = QString());
void WritePgTestIniSection(const QString& file, const QString& section);

// The SSH server that ctest starts for the tunnel tests (fixture "sshd").
struct TSshdTestServer {
    static int Port();
    static QString Dir();
    static QString User() { return QStringLiteral("tavrine_ssh"); }
    static QString Password() { return QStringLiteral("tavrine-ssh-pw"); }
    // False when the fixture could not start a server here (not root, no sshd).
    static bool Available();
    // "SHA256:..." of the server's host key.
    static QString HostKeyFingerprint();
    // A private key that the test user accepts.
    static QString ClientKeyFile();
};
