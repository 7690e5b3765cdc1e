#pragma once

#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "base/UNameValueList.h"
#include "base/UObject.h"
#include "db/odbc/UOdbcApi.h"

class TUniDataSet;
class TUniNativeConnection;
class TUniProvider;

// A database connection, over ODBC or (when the provider says so) over the database's own
// client library (UUniNative.h). The provider (by `ProviderName`) writes the connection
// string from the values below; "SpecificOptions" carries provider options such as
// "UseUnicode" and "Protocol". Datasets opened on the connection register themselves so
// that closing the connection releases their statements first.
class TUniConnection : public TObject {
public:
    TUniConnection();
    ~TUniConnection() override;
    TUniConnection(const TUniConnection&) = delete;
    TUniConnection& operator=(const TUniConnection&) = delete;

    QString ProviderName;
    QString Server;
    int Port = 0;
    QString Database;
    QString Username;
    QString Password;
    bool LoginPrompt = false;  // never prompts; kept for the callers that set it
    TNameValueList SpecificOptions;

    // The values that open a connection (provider, server, port, database, user, password,
    // options) taken from another one: a second connection of the same logon, which goes
    // through the same SSH tunnel when the other one does (it names the tunnel's local port).
    void CopyLogonFrom(const TUniConnection& other);

    // Raises EDatabaseError with the database's message; a driver that cannot be loaded
    // names the driver and the setting that chooses it.
    void Connect();
    void Open() { Connect(); }
    // Never raises: a connection that the server already ended is simply dropped.
    void Disconnect();
    void Close() { Disconnect(); }
    bool Connected() const { return FDbc != SQL_NULL_HDBC || FNative; }

    // Transactions: auto-commit is on outside them.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return FInTransaction; }
    int TransactionCount() const { return FInTransaction ? 1 : 0; }
    // After a statement of the open transaction failed with `error`: whether the work of the
    // transaction may be gone with it: the connection ended (the server rolls back what
    // was not committed), or the database ends a transaction on such an error (a deadlock,
    // a timeout, a full disk). The caller rolls back to be sure and starts again.
    bool TransactionLost(const std::exception& error) const;
    // The driver says the connection to the server is gone.
    bool IsDead() const;

    // Runs one statement without result (no parameters).
    void ExecSQL(const QString& sql);

    // The driver's name for itself ("psqlodbcw.so", ...), read at
    // connect.
    const QString& DriverName() const { return FDriverName; }
    // The version the server reports; empty when not connected.
    QString ServerVersion() const;

    // The ODBC handle (null for a native connection).
    SQLHDBC Handle() const { return FDbc; }
    // Raises "Connection is not opened" when not connected.
    SQLHDBC CheckedHandle() const;
    // The native half while a native connection is open; null otherwise.
    TUniNativeConnection* Native() const { return FNative.get(); }

    void AttachDataSet(TUniDataSet* dataSet);
    void DetachDataSet(TUniDataSet* dataSet);

    // Cutting work short from another thread. Everything else of a connection belongs to
    // the one thread that works with it at a time; Cancel may be called from any thread
    // while that one works. It asks the database to end what runs now: the statement that
    // executes (ODBC: SQLCancel), the database library's interrupt (a native connection),
    // and every cancel handler added (a side connection of the same work, such as a COPY
    // stream). The statement cut short fails with the database's own error; with nothing
    // running nothing happens, and a request that arrives as a statement ends may reach
    // the next one.
    void Cancel();
    // A handler that Cancel calls (from the thread that cancels); answers its id.
    int AddCancelHandler(std::function<void()> handler);
    void RemoveCancelHandler(int id);

    // Marks a statement of this connection as executing for as long as it lives, so that
    // Cancel reaches it.
    class TExecuting {
    public:
        TExecuting(TUniConnection* connection, SQLHSTMT stmt);
        ~TExecuting();
        TExecuting(const TExecuting&) = delete;
        TExecuting& operator=(const TExecuting&) = delete;

    private:
        TUniConnection* FConnection;
    };

private:
    void SetAutoCommit(bool on);

    SQLHDBC FDbc = SQL_NULL_HDBC;
    std::unique_ptr<TUniNativeConnection> FNative;
    bool FInTransaction = false;
    QString FDriverName;
    QList<TUniDataSet*> FDataSets;
    // Guards what Cancel reads from another thread: the executing statement, the native
    // half while it is dropped, the handlers.
    std::mutex FCancelLock;
    SQLHSTMT FExecuting = SQL_NULL_HSTMT;
    std::map<int, std::function<void()>> FCancelHandlers;
    int FNextCancelId = 1;
};
