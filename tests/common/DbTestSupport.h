#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "session/UConvertItem.h"
#include "session/UConvertMiscOptions.h"
#include "session/UConvertRowsSelectOptions.h"
#include "session/UConvertTypeOptions.h"

class TDBConvertObjectFactory;
class TDBObjectFactory;
class TTableDestOptions;
class TUniConnection;
class TUniDBWriter;

// The DB2 kind pointed at the PostgreSQL test server through psqlODBC: a config.ini in the
// test HOME (section "DB2": driver "PostgreSQL Unicode" and a template in its keywords),
// loaded into AppConfig(). Every helper below calls it first; calling it again is cheap.
void PointDb2AtTestServer();

// A connection of the DB2 kind to the test server, open; `host` and `port` when it is
// reached another way (through a tunnel).
std::unique_ptr<TUniConnection> ConnectDb2TestServer(const QString& host = QString(), int port = 0);

// The logon values of the test server as command-line parameters ("db2_" keys unless
// `plainKeys`) and as an ini section.
QStringList Db2TestCmdParams(bool plainKeys = false, const QString& password = QString());
void WriteDb2TestIniSection(const QString& file, const QString& section);

// The logon of the PostgreSQL kind to the test server, as command-line parameters ("pg_"
// keys) and as an ini section.
QStringList PgTestCmdParams(const QString& password = QString());
void WritePgTestIniSection(const QString& file, const QString& section);

// The rows of a query, each as its fields joined by "|": a null as nullText, each field
// passed through `field` when one is given (to write numbers alike, for instance).
QStringList QueryRows(TUniConnection* connection, const QString& sql,
                      const QString& nullText = QString(),
                      const std::function<QString(const QString&)>& field = {});

// A table destination of the factory's kind: schema, table, load type and update key.
std::unique_ptr<TTableDestOptions> TableDest(TDBObjectFactory* factory,
                                             TDBConvertObjectFactory* convert,
                                             const QString& schema, const QString& table,
                                             const QString& loadType, const QString& key = {});
// The destination's table writer, prepared for the run (convert first, then the writer).
TUniDBWriter* PreparedWriter(TTableDestOptions* dest);

// The item of a text-to-table run from a source to a destination (neither owned), with every
// other option as a new session has it.
struct TTextToTableItem {
    std::unique_ptr<TConvertTypeOptions> Type = TConvertTypeOptions::CreateFromName("TxtToTable");
    TConvertRowsSelectOptions RowsSelect;
    TConvertMiscOptions Misc;
    TConvertItem Item;

    TTextToTableItem(TSourceOptions* source, TDestOptions* dest) {
        Item.ConvertTypeOptions = Type.get();
        Item.SourceOptions = source;
        Item.DestOptions = dest;
        Item.RowsSelectOptions = &RowsSelect;
        Item.MiscOptions = &Misc;
    }
};

// What the row loop saw while handing rows to a table writer.
struct TWriteLog {
    QStringList SetErrors;    // a value the writer refused (the row is not written)
    QStringList WriteErrors;  // a failed write or group
    QString BadRows;          // bad-file lines of the rejected rows of failed groups
    QString BatchErrors;      // the error texts of failed groups
    int Rejected = 0;         // rows of failed writes: a failed group's rows, else 1
};

// Hands the rows to the writer as the row loop does: BeforeWork, then per row NewRecord,
// SetValue for each value and Write, then FlushBatch and AfterWork. `started` runs after
// BeforeWork, `written` after each row that got to Write (with the row's index).
TWriteLog WriteRows(TUniDBWriter* writer, const QList<QStringList>& rows,
                    const std::function<void()>& started = {},
                    const std::function<void(int)>& written = {});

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
