#pragma once

#include <sql.h>
#include <sqlext.h>

#include <QByteArray>
#include <QString>
#include <vector>

#include "db/odbc/UDatabaseError.h"

namespace Odbc {

// Column type codes that some CLI drivers report beyond ODBC's own: double-byte texts,
// large objects and XML; and the Boolean type of ODBC 4.
namespace CliType {
constexpr SQLSMALLINT Graphic = -95;
constexpr SQLSMALLINT VarGraphic = -96;
constexpr SQLSMALLINT LongVarGraphic = -97;
constexpr SQLSMALLINT Blob = -98;
constexpr SQLSMALLINT Clob = -99;
constexpr SQLSMALLINT DbClob = -350;
constexpr SQLSMALLINT Xml = -370;
constexpr SQLSMALLINT Boolean = 16;
}  // namespace CliType

// One diagnostic record of a handle.
struct TDiagRecord {
    QString SqlState;
    int NativeCode = 0;
    QString Message;
};

// All diagnostic records of a handle (at most a few; the driver's own order).
QList<TDiagRecord> Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

// The one checked gate of every ODBC call: SQL_SUCCESS, SQL_SUCCESS_WITH_INFO,
// SQL_NO_DATA (answered to the caller) and SQL_NEED_DATA pass; anything else raises an
// EDatabaseError with the handle's diagnostics. `what` names the call for the debug log.
// With `raise` false (releasing handles, closing cursors, a connection the server already
// ended) a failure is only logged at debug level and the return code answered.
SQLRETURN Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* what,
                bool raise = true);

// A statement handle that frees itself: allocated on a connection, released when it goes
// out of scope or is reset. It moves and never copies, so no statement is freed twice or
// forgotten on an error path.
class TStatement {
public:
    TStatement() = default;
    // Allocates a statement on the connection (raises through Check).
    explicit TStatement(SQLHDBC dbc);
    ~TStatement() { Reset(); }
    TStatement(TStatement&& other) noexcept;
    TStatement& operator=(TStatement&& other) noexcept;
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    SQLHSTMT Handle() const { return FStmt; }
    bool IsNull() const { return FStmt == SQL_NULL_HSTMT; }
    // Frees the statement now (nothing when there is none).
    void Reset();

private:
    SQLHSTMT FStmt = SQL_NULL_HSTMT;
};

// Releases a handle through the gate above; a failure is only logged.
inline void FreeHandle(SQLSMALLINT handleType, SQLHANDLE handle) {
    Check(SQLFreeHandle(handleType, handle), handleType, SQL_NULL_HANDLE, "SQLFreeHandle", false);
}

inline bool Succeeded(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// The process-wide environment handle (ODBC 3, connection pooling off).
SQLHENV Environment();

// Reads one column of the current row in as many pieces as it takes, through a buffer
// the caller keeps. False for a null; otherwise the value goes to `text` (or, with
// `binary`, to `bytes`). With a `limit` of 0 or more, no more than that many characters
// (bytes) are read and `cut` says whether the value went on (its rest is skipped).
bool ReadColumn(SQLHSTMT stmt, SQLUSMALLINT column, bool binary, std::vector<SQLWCHAR>& buffer,
                QString& text, QByteArray& bytes, qsizetype limit = -1, bool* cut = nullptr);

// SQLCancel of a statement that another thread is executing (the one ODBC call made from a
// thread that does not own the statement). Its diagnostics are not read: the driver locks
// them with the statement, which is busy. A failure is logged with its return code.
SQLRETURN CancelStatement(SQLHSTMT stmt);

// QString <-> SQLWCHAR (UTF-16 on every supported driver manager).
inline SQLWCHAR* W(const QString& text) {
    return reinterpret_cast<SQLWCHAR*>(const_cast<ushort*>(text.utf16()));
}
inline QString FromW(const SQLWCHAR* text, qsizetype length) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

}  // namespace Odbc
