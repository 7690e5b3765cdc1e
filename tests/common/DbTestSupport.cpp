/*
 * Test helpers that reach the PostgreSQL test server either as itself or through the DB2
 * connection kind. PointDb2AtTestServer makes that DB2 route work by writing a config file and
 * loading it, and every DB2 helper calls it first. QueryRows turns result sets into strings that
 * are easy to compare. TableDest and PreparedWriter build a prepared table writer, and WriteRows
 * drives it in the row loop's call order, collecting failures into a TWriteLog instead of letting
 * them escape. TSshdTestServer reads where an externally started SSH server is from environment
 * variables.
 */
#include "tests/common/DbTestSupport.h"

#include <cstdio>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "base/UAppConfig.h"
#include "base/UAppFolders.h"
#include "base/UException.h"
#include "db/UDBObjectFactory.h"
#include "db/ULogonOption.h"
#include "db/UUniDBWriter.h"
#include "db/db2/UDB2DBLogonOption.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "db/postgres/UPostgresDBLogonOption.h"
#include "session/UTableDestOptions.h"
#include "tests/common/TestSupport.h"

// Walks the opened query until Eof and turns each record into one string; e.g. fields 1, NULL and
// "a" with nullText "null" give "1|null|a". The field callback gets the nullText too, so it must
// accept that value as well as real field texts.
QStringList QueryRows(TUniConnection* connection, const QString& sql, const QString& nullText,
                      const std::function<QString(const QString&)>& field) {
    TUniQuery query(connection);
    query.SetSQL(sql);
    query.Open();
    QStringList rows;
    for (; !query.Eof(); query.Next()) {
        QStringList fields;
        for (int i = 0; i < query.FieldCount(); ++i) {
            const QString text =
                query.Fields(i)->IsNull() ? nullText : query.Fields(i)->AsString();
            fields << (field ? field(text) : text);
        }
        rows << fields.join(u'|');
    }
    return rows;
}

void PointDb2AtTestServer() {
    // Process-wide flag: it only skips the work while a file exists at the current config path, so
    // a changed or deleted path leads to a fresh write.
    static bool done = false;
    const QString path = GetConfigFilePath();
    // A test that moved the data folder gets its own file (programs it starts read it).
    if (done && QFileInfo::exists(path)) return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The port is written into StandardConnectionTemplate as a number at write time, while
    // ConnectionTemplate keeps its %PORT% placeholder; a server on another port needs the file
    // written again.
    const QByteArray text =
        "[DB2]\r\n"
        "OdbcDriver=PostgreSQL Unicode\r\n"
        "ConnectionTemplate=DRIVER={%DRIVER%};SERVER=%HOSTNAME%;PORT=%PORT%;DATABASE=%DATABASE%;"
        "UID=%USERNAME%;PWD=%PASSWORD%\r\n"
        "StandardConnectionTemplate=DRIVER={%DRIVER%};SERVER=127.0.0.1;PORT=" +
        QByteArray::number(TPgTestServer::Port()) +
        ";DATABASE=%DATABASE%;UID=%USERNAME%;PWD=%PASSWORD%\r\n";
    // Several test programs may do this at once: write a copy and move it over the file in
    // one step, so that a reader never finds the file missing.
    const QString temp =
        path + QStringLiteral(".") + QString::number(QCoreApplication::applicationPid());
    // The process id in the copy's name keeps concurrent programs from writing the same copy.
    WriteFileBytes(temp, text);
    // A rename on POSIX replaces the target in one step; if it fails, the copy is removed and
    // whatever file already sits at the path stays.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0)
        QFile::remove(temp);
    // Loaded whether or not the rename succeeded, so this process follows whatever file is at the
    // path.
    AppConfig().LoadFromFile(path);
    done = true;
}

std::unique_ptr<TUniConnection> ConnectDb2TestServer(const QString& host, int port) {
    PointDb2AtTestServer();
    // The factory builds the connection from the kind name, and the unique_ptr takes ownership of
    // it.
    std::unique_ptr<TUniConnection> connection(
        TDBObjectFactory::CreateConnection(QStringLiteral("DB2")));
    // An empty host or a port of zero or less falls back to the server's own values;
    // ConnectDb2TestServer() uses both defaults, while a tunnel test passes the tunnel's local
    // end.
    connection->Server = host.isEmpty() ? TPgTestServer::Host() : host;
    connection->Port = port > 0 ? port : TPgTestServer::Port();
    connection->Database = TPgTestServer::Database();
    connection->Username = TPgTestServer::User();
    connection->Password = TPgTestServer::Password();
    connection->SpecificOptions.SetValue(QStringLiteral("Protocol"), QStringLiteral("TCPIP"));
    connection->Connect();
    return connection;
}

// Without plainKeys every key gets "db2_", e.g. port 5433 gives "db2_port=5433". The server key
// carries the database name. An empty password means the real one, so only a non-empty argument
// can make the logon fail.
QStringList Db2TestCmdParams(bool plainKeys, const QString& password) {
    PointDb2AtTestServer();
    const QString prefix = plainKeys ? QString() : QStringLiteral("db2_");
    return {prefix + QStringLiteral("username=") + TPgTestServer::User(),
            prefix + QStringLiteral("password=") +
                (password.isEmpty() ? TPgTestServer::Password() : password),
            prefix + QStringLiteral("server=") + TPgTestServer::Database(),
            prefix + QStringLiteral("protocol=TCPIP"),
            prefix + QStringLiteral("hostname=") + TPgTestServer::Host(),
            prefix + QStringLiteral("port=") + QString::number(TPgTestServer::Port())};
}

// The same logon values as Db2TestCmdParams, but saved by TDB2DBLogonOption's own ini writer with
// Unicode on and the port as text.
void WriteDb2TestIniSection(const QString& file, const QString& section) {
    PointDb2AtTestServer();
    TDB2DBLogonOption option;
    option.Username = TPgTestServer::User();
    option.Password = TPgTestServer::Password();
    option.Database = TPgTestServer::Database();
    option.Protocol = QStringLiteral("TCPIP");
    option.Hostname = TPgTestServer::Host();
    option.Port = QString::number(TPgTestServer::Port());
    option.UseUnicode = QStringLiteral("True");
    option.SaveToIni(file, section);
}

// Needs no PointDb2AtTestServer, since the Postgres kind uses no config redirect. An empty
// password falls back to the real one.
QStringList PgTestCmdParams(const QString& password) {
    return {QStringLiteral("dbtype=Postgres"),
            QStringLiteral("pg_username=") + TPgTestServer::User(),
            QStringLiteral("pg_password=") +
                (password.isEmpty() ? TPgTestServer::Password() : password),
            QStringLiteral("pg_database=") + TPgTestServer::Database(),
            QStringLiteral("pg_hostname=") + TPgTestServer::Host(),
            QStringLiteral("pg_port=") + QString::number(TPgTestServer::Port())};
}

// The Postgres counterpart of WriteDb2TestIniSection, without a protocol value.
void WritePgTestIniSection(const QString& file, const QString& section) {
    TPostgresDBLogonOption option;
    option.Username = TPgTestServer::User();
    option.Password = TPgTestServer::Password();
    option.Database = TPgTestServer::Database();
    option.Hostname = TPgTestServer::Host();
    option.Port = QString::number(TPgTestServer::Port());
    option.UseUnicode = QStringLiteral("True");
    option.SaveToIni(file, section);
}

// qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, and Available
// takes that as no server.
int TSshdTestServer::Port() {
    return qEnvironmentVariableIntValue("TAVRINE_SSHD_PORT");
}

QString TSshdTestServer::Dir() {
    return qEnvironmentVariable("TAVRINE_SSHD_DIR");
}

// Needs a positive port, a folder, the pid file in that folder and no "unavailable" marker; every
// call checks all four again.
bool TSshdTestServer::Available() {
    return Port() > 0 && !Dir().isEmpty() &&
           QFileInfo::exists(Dir() + QStringLiteral("/sshd.pid")) &&
           !QFileInfo::exists(Dir() + QStringLiteral("/unavailable"));
}

// Keeps the second space-separated word of ssh-keygen's output. If the program is missing, fails
// or times out after 30 s, the output is empty and so is the answer.
QString TSshdTestServer::HostKeyFingerprint() {
    QProcess keygen;
    keygen.start(QStringLiteral("ssh-keygen"),
                 {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"),
                  QStringLiteral("-f"), Dir() + QStringLiteral("/host_key.pub")});
    keygen.waitForFinished(30000);
    // "256 SHA256:... comment (ED25519)"
    return QString::fromUtf8(keygen.readAllStandardOutput()).section(u' ', 1, 1);
}

QString TSshdTestServer::ClientKeyFile() {
    return Dir() + QStringLiteral("/client_key");
}

// Only builds the options and sets them; nothing touches the database until PreparedWriter.
std::unique_ptr<TTableDestOptions> TableDest(TDBObjectFactory* factory,
                                             TDBConvertObjectFactory* convert,
                                             const QString& schema, const QString& table,
                                             const QString& loadType, const QString& key) {
    auto dest = std::make_unique<TTableDestOptions>(factory, convert);
    dest->SetSchema(schema);
    dest->SetTableName(table);
    dest->SetLoadType(loadType);
    dest->SetUpdateKey(key);
    return dest;
}

// Convert must be prepared before the data writer. The dynamic_cast gives null when the
// destination's writer is not a TUniDBWriter, and the caller gets that null.
TUniDBWriter* PreparedWriter(TTableDestOptions* dest) {
    dest->PrepareConvert();
    dest->PrepareDataWriter();
    return dynamic_cast<TUniDBWriter*>(dest->GetDataWriter());
}

// A row whose SetValue throws never reaches Write and adds nothing to Rejected. In batch mode a
// failing Write or FlushBatch charges the whole pending group, e.g. a group of 50 rows adds 50 to
// Rejected and its rows text to BadRows; otherwise each failure counts 1.
TWriteLog WriteRows(TUniDBWriter* writer, const QList<QStringList>& rows,
                    const std::function<void()>& started, const std::function<void(int)>& written) {
    TWriteLog log;
    // The batch getters are read right after the throw, before the next NewRecord, so they still
    // describe the failed group.
    auto failed = [&](const std::exception& e) {
        log.WriteErrors << ExceptionMessage(e);
        if (writer->IsBatchMode()) {
            log.BadRows += writer->GetBatchRowsText() + QStringLiteral("\r\n");
            log.BatchErrors += writer->GetBatchErrorText();
            log.Rejected += writer->GetBatchRowCount();
        } else {
            log.Rejected += 1;
        }
    };
    writer->BeforeWork();
    if (started) started();
    for (int r = 0; r < rows.size(); ++r) {
        writer->NewRecord();
        try {
            for (int i = 0; i < rows[r].size(); ++i) writer->SetValue(i, rows[r][i]);
        } catch (const std::exception& e) {
            log.SetErrors << ExceptionMessage(e);
            // Skips both Write and the written callback, so the indexes that `written` sees can
            // have gaps.
            continue;
        }
        try {
            writer->Write();
        } catch (const std::exception& e) {
            failed(e);
        }
        // Runs for each row that reached Write, whether the write succeeded or failed.
        if (written) written(r);
    }
    // Sends rows still held in a batch; a failure here is logged like a failed Write.
    try {
        writer->FlushBatch();
    } catch (const std::exception& e) {
        failed(e);
    }
    // Still runs after a flush failure because that exception is caught. Exceptions from
    // BeforeWork or AfterWork are not caught and leave WriteRows.
    writer->AfterWork();
    return log;
}
