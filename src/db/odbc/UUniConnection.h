#pragma once

#include <QList>
#include <QString>
#include <exception>
#include <memory>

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

private:
    void SetAutoCommit(bool on);

    SQLHDBC FDbc = SQL_NULL_HDBC;
    std::unique_ptr<TUniNativeConnection> FNative;
    bool FInTransaction = false;
    QString FDriverName;
    QList<TUniDataSet*> FDataSets;
};
