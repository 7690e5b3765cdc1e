/*
 * Implements a database connection that runs either through a provider's native library or through
 * an ODBC connection handle. FInTransaction tracks an open transaction on either path; on ODBC,
 * autocommit is switched off until Commit or Rollback. FCancelLock guards what another thread can
 * reach through Cancel: the executing statement, the native connection and the cancel handlers.
 * Attached data sets release their handles before a disconnect and are told when the connection is
 * destroyed.
 */
#include "db/odbc/UUniConnection.h"

#include "base/ULogger.h"
#include "db/odbc/UConnectionString.h"
#include "db/odbc/UDatabaseError.h"
#include "db/odbc/UUniDataSet.h"
#include "db/odbc/UUniNative.h"
#include "db/odbc/UUniProvider.h"

namespace {
// SQLSTATEs with which the driver manager says that the driver itself is missing.
bool IsDriverLoadFailure(const EDatabaseError& e) {
    // IM002, IM003 and IM004 are the driver manager's codes for a missing data source or driver, a
    // driver that would not load, and a failed driver environment. The text match catches the same
    // failure when it appears only in the message.
    return e.SqlState() == QStringLiteral("IM002") || e.SqlState() == QStringLiteral("IM003") ||
           e.SqlState() == QStringLiteral("IM004") ||
           e.Message().contains(QStringLiteral("Can't open lib"));
}
}  // namespace

TUniConnection::TUniConnection() = default;

TUniConnection::~TUniConnection() {
    // Disconnect runs first so that attached data sets free their statements while the connection
    // still exists; only then is each told the connection is gone.
    Disconnect();
    for (TUniDataSet* dataSet : FDataSets) dataSet->ConnectionDestroyed();
}

SQLHDBC TUniConnection::CheckedHandle() const {
    // A connected object without an ODBC handle uses a native library, so ODBC calls are refused
    // with the provider's name.
    if (!Connected()) throw Exception(QStringLiteral("Connection is not opened"));
    if (FDbc == SQL_NULL_HDBC)
        throw Exception(QStringLiteral("Not an ODBC connection: ") + ProviderName);
    return FDbc;
}

// Only the logon settings are copied; handles, transaction state and attached data sets stay with
// each object.
void TUniConnection::CopyLogonFrom(const TUniConnection& other) {
    ProviderName = other.ProviderName;
    Server = other.Server;
    Port = other.Port;
    Database = other.Database;
    Username = other.Username;
    Password = other.Password;
    LoginPrompt = other.LoginPrompt;
    SpecificOptions = other.SpecificOptions;
}

void TUniConnection::Connect() {
    if (Connected()) return;
    TUniProvider* provider = TUniProvider::Find(ProviderName);
    const QString connectionString = provider->GetConnectionString(*this);
    // The connection string is logged with its password values masked.
    GlobalLog()->Debug(QStringLiteral("TUniConnection.Connect: ") +
                       MaskConnectionString(connectionString));

    // A provider that reaches its database through the database's own library.
    if (std::unique_ptr<TUniNativeConnection> native = provider->CreateNativeConnection()) {
        native->Connect(*this);
        // The native connection is published under the cancel lock, so a concurrent Cancel sees
        // either none or a fully connected one.
        const std::lock_guard<std::mutex> lock(FCancelLock);
        FNative = std::move(native);
        FInTransaction = false;
        FDriverName = FNative->DriverName();
        return;
    }

    SQLHENV env = Odbc::Environment();
    SQLHDBC dbc = SQL_NULL_HDBC;
    Odbc::Check(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc), SQL_HANDLE_ENV, env,
                "SQLAllocHandle(DBC)");
    // From here on, the connection handle has to be freed on every failure path, which the catch
    // below does before raising.
    try {
        SQLWCHAR out[1024];
        SQLSMALLINT outLength = 0;
        Odbc::Check(SQLDriverConnectW(dbc, nullptr, Odbc::W(connectionString), SQL_NTS, out,
                                      SQLSMALLINT(std::size(out)), &outLength, SQL_DRIVER_NOPROMPT),
                    SQL_HANDLE_DBC, dbc, "SQLDriverConnect");
    } catch (const EDatabaseError& e) {
        Odbc::FreeHandle(SQL_HANDLE_DBC, dbc);
        // A driver that can't be loaded is reported with the driver the provider chose and its
        // setting hint, keeping the SQLSTATE and native code. Any other failure is rethrown
        // unchanged.
        if (IsDriverLoadFailure(e)) {
            QString message = QStringLiteral("Can not load the database driver \"") +
                              provider->GetDriver() + QStringLiteral("\": ") + e.Message();
            const QString hint = provider->GetDriverSettingHint();
            if (!hint.isEmpty()) message += u' ' + hint;
            throw EDatabaseError(message, e.SqlState(), e.NativeCode());
        }
        throw;
    }
    // The handle is stored only after a successful connect, so a failed Connect leaves the object
    // disconnected.
    FDbc = dbc;
    FInTransaction = false;
    SQLWCHAR name[256] = {};
    SQLSMALLINT nameLength = 0;
    // A failed driver name query is only logged and leaves FDriverName as it was. The length comes
    // back in bytes, so 24 bytes give 12 characters.
    if (Odbc::Succeeded(
            Odbc::Check(SQLGetInfoW(FDbc, SQL_DRIVER_NAME, name, sizeof(name), &nameLength),
                        SQL_HANDLE_DBC, FDbc, "SQLGetInfo(DRIVER_NAME)", false)))
        FDriverName = Odbc::FromW(name, nameLength / SQLSMALLINT(sizeof(SQLWCHAR)));
}

QString TUniConnection::ServerVersion() const {
    if (FNative) return FNative->ServerVersion();
    if (FDbc == SQL_NULL_HDBC) return QString();
    SQLWCHAR buffer[256];
    SQLSMALLINT length = 0;
    if (!Odbc::Succeeded(
            Odbc::Check(SQLGetInfoW(FDbc, SQL_DBMS_VER, buffer, sizeof(buffer), &length),
                        SQL_HANDLE_DBC, FDbc, "SQLGetInfo(DBMS_VER)", false)))
        return QString();
    // The version length is in bytes and is halved to get characters.
    return Odbc::FromW(buffer, length / qsizetype(sizeof(SQLWCHAR)));
}

void TUniConnection::Disconnect() {
    if (FNative) {
        // Data sets free their statements before the connection they belong to goes away.
        for (TUniDataSet* dataSet : FDataSets) dataSet->ReleaseHandle();
        if (FInTransaction) {
            try {
                FNative->Rollback();
            } catch (const std::exception& e) {
                GlobalLog()->Debug(QStringLiteral("Rollback at disconnect failed (ignored): ") +
                                   ExceptionMessage(e));
            }
        }
        // FNative is reset under the cancel lock so that Cancel on another thread never calls
        // Interrupt on a connection being destroyed.
        const std::lock_guard<std::mutex> lock(FCancelLock);
        FNative->Disconnect();
        FNative.reset();
        FInTransaction = false;
        return;
    }
    if (FDbc == SQL_NULL_HDBC) return;
    for (TUniDataSet* dataSet : FDataSets) dataSet->ReleaseHandle();
    // A connection that the server ended answers errors here; it is dropped all the same.
    if (FInTransaction)
        Odbc::Check(SQLEndTran(SQL_HANDLE_DBC, FDbc, SQL_ROLLBACK), SQL_HANDLE_DBC, FDbc,
                    "SQLEndTran(ROLLBACK)", false);
    Odbc::Check(SQLDisconnect(FDbc), SQL_HANDLE_DBC, FDbc, "SQLDisconnect", false);
    // The handle is freed after SQLDisconnect and then cleared, so a second Disconnect returns at
    // once.
    Odbc::FreeHandle(SQL_HANDLE_DBC, FDbc);
    FDbc = SQL_NULL_HDBC;
    FInTransaction = false;
}

void TUniConnection::SetAutoCommit(bool on) {
    Odbc::Check(SQLSetConnectAttrW(
                    CheckedHandle(), SQL_ATTR_AUTOCOMMIT,
                    reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF),
                    SQL_IS_UINTEGER),
                SQL_HANDLE_DBC, FDbc, "SQLSetConnectAttr(AUTOCOMMIT)");
}

void TUniConnection::StartTransaction() {
    // Transactions don't nest: a second StartTransaction raises.
    if (FInTransaction) throw Exception(QStringLiteral("Transaction is already active"));
    if (FNative)
        FNative->StartTransaction();
    else
        SetAutoCommit(false);
    // The flag is set only once the transaction has begun, so a failure leaves the connection
    // outside one.
    FInTransaction = true;
}

void TUniConnection::Commit() {
    if (!FInTransaction) return;
    if (FNative) {
        FNative->Commit();
        FInTransaction = false;
        return;
    }
    // If the commit raises, FInTransaction stays set, so a later Rollback or Disconnect still
    // rolls the work back.
    Odbc::Check(SQLEndTran(SQL_HANDLE_DBC, CheckedHandle(), SQL_COMMIT), SQL_HANDLE_DBC, FDbc,
                "SQLEndTran(COMMIT)");
    FInTransaction = false;
    // Autocommit is switched back on only after a successful commit.
    SetAutoCommit(true);
}

void TUniConnection::Rollback() {
    if (!FInTransaction) return;
    // The flag is cleared before rolling back, so a failed rollback is not retried by later
    // Rollback or Disconnect calls.
    FInTransaction = false;
    if (FNative) {
        FNative->Rollback();
        return;
    }
    Odbc::Check(SQLEndTran(SQL_HANDLE_DBC, CheckedHandle(), SQL_ROLLBACK), SQL_HANDLE_DBC, FDbc,
                "SQLEndTran(ROLLBACK)");
    SetAutoCommit(true);
}

bool TUniConnection::IsDead() const {
    // The native path has no dead-connection query and always answers false, while a missing ODBC
    // handle counts as dead.
    if (FNative) return false;
    if (FDbc == SQL_NULL_HDBC) return true;
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN rc = Odbc::Check(
        SQLGetConnectAttrW(FDbc, SQL_ATTR_CONNECTION_DEAD, &dead, SQL_IS_UINTEGER, nullptr),
        SQL_HANDLE_DBC, FDbc, "SQLGetConnectAttr(CONNECTION_DEAD)", false);
    // If the driver can't answer the query, the connection is taken as alive.
    return Odbc::Succeeded(rc) && dead == SQL_CD_TRUE;
}

bool TUniConnection::TransactionLost(const std::exception& error) const {
    // Without an open transaction nothing can be lost, whatever the error.
    if (!FInTransaction) return false;
    // 1. The database's own library knows whether its transaction is still open.
    if (FNative) return !FNative->InTransaction();
    // 2. Errors of the connection (SQLSTATE class 08) and of a transaction rolled back by
    //    the server (class 40; DB2 rolls back the unit of work on a deadlock or timeout),
    //    and the end of the server process (57P01 and the like).
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&error)) {
        const QString& state = db->SqlState();
        // Example: "08S01" and "40001" count as lost at once, while "23505" falls through to the
        // driver's dead-connection check.
        if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("40")) ||
            state.startsWith(QLatin1String("57P")))
            return true;
    }
    // 3. A connection the driver knows to be gone.
    return IsDead();
}

void TUniConnection::ExecSQL(const QString& sql) {
    if (FNative) {
        FNative->ExecSQL(sql);
        return;
    }
    // The statement is allocated per call and freed when stmt leaves scope, error paths included.
    Odbc::TStatement stmt(CheckedHandle());
    SQLRETURN rc;
    {
        // The executing marker covers only SQLExecDirect, so Cancel can reach the statement while
        // it runs, and the marker is cleared before the diagnostics are read.
        const TExecuting executing(this, stmt.Handle());
        rc = SQLExecDirectW(stmt.Handle(), Odbc::W(sql), SQL_NTS);
    }
    Odbc::Check(rc, SQL_HANDLE_STMT, stmt.Handle(), "SQLExecDirect");
}

void TUniConnection::Cancel() {
    const std::lock_guard<std::mutex> lock(FCancelLock);
    // All three cancellation targets are tried under the lock. Handlers run while the lock is
    // held, so a handler must not add or remove handlers, since std::mutex is not recursive.
    if (FExecuting != SQL_NULL_HSTMT) Odbc::CancelStatement(FExecuting);
    if (FNative) FNative->Interrupt();
    for (const auto& [id, handler] : FCancelHandlers) handler();
}

int TUniConnection::AddCancelHandler(std::function<void()> handler) {
    const std::lock_guard<std::mutex> lock(FCancelLock);
    // Ids count up from FNextCancelId, and the caller keeps the returned id to remove its handler.
    const int id = FNextCancelId++;
    FCancelHandlers.emplace(id, std::move(handler));
    return id;
}

void TUniConnection::RemoveCancelHandler(int id) {
    const std::lock_guard<std::mutex> lock(FCancelLock);
    // Removing an unknown id does nothing.
    FCancelHandlers.erase(id);
}

TUniConnection::TExecuting::TExecuting(TUniConnection* connection, SQLHSTMT stmt)
    : FConnection(connection) {
    // A marker built without a connection does nothing on either end.
    if (!FConnection) return;
    const std::lock_guard<std::mutex> lock(FConnection->FCancelLock);
    FConnection->FExecuting = stmt;
}

TUniConnection::TExecuting::~TExecuting() {
    if (!FConnection) return;
    const std::lock_guard<std::mutex> lock(FConnection->FCancelLock);
    FConnection->FExecuting = SQL_NULL_HSTMT;
}

void TUniConnection::AttachDataSet(TUniDataSet* dataSet) {
    // Attaching the same data set twice keeps one entry, and DetachDataSet removes it entirely.
    if (!FDataSets.contains(dataSet)) FDataSets.append(dataSet);
}

void TUniConnection::DetachDataSet(TUniDataSet* dataSet) {
    FDataSets.removeAll(dataSet);
}
