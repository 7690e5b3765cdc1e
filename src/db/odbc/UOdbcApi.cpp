/*
 * Wraps the ODBC C API. Check turns return codes into EDatabaseError carrying the handle's
 * diagnostic records, which it reads through Diagnostics. ReadColumn fetches long values piece by
 * piece, and Environment creates the single ODBC 3 environment on first use. TStatement owns a
 * statement handle, while FreeHandle and CancelStatement only log their failures.
 */
#include "db/odbc/UOdbcApi.h"

#include <utility>

#include <mutex>

#include "base/ULogger.h"

// W and FromW reinterpret QString's UTF-16 storage as SQLWCHAR, which only holds when both are two
// bytes wide.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "SQLWCHAR must be UTF-16");

namespace Odbc {

QList<TDiagRecord> Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    QList<TDiagRecord> records;
    if (!handle) return records;
    // Records are numbered from 1. At most eight are read, and the loop stops at the first call
    // that doesn't succeed, normally SQL_NO_DATA past the last record.
    for (SQLSMALLINT i = 1; i <= 8; ++i) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[2048];
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRecW(handleType, handle, i, state, &native, message,
                                      SQLSMALLINT(std::size(message)), &length);
        if (!Succeeded(rc)) break;
        TDiagRecord record;
        // The state has five characters; the sixth array element is room for the NUL.
        record.SqlState = FromW(state, 5);
        record.NativeCode = int(native);
        // length is the full message length even when the text was cut to fit, so it is clamped to
        // the buffer size less its NUL.
        record.Message = FromW(message, qMin<qsizetype>(length, std::size(message) - 1)).trimmed();
        records.append(record);
    }
    return records;
}

SQLRETURN Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* what,
                bool raise) {
    // SQL_NO_DATA and SQL_NEED_DATA are normal outcomes, such as the end of rows or
    // data-at-execution parameters, and are returned for the caller to act on.
    if (Succeeded(rc) || rc == SQL_NO_DATA || rc == SQL_NEED_DATA) return rc;
    const QList<TDiagRecord> records = Diagnostics(handleType, handle);
    if (!raise) {
        GlobalLog()->Debug(QLatin1String(what) + QStringLiteral(" failed (ignored): ") +
                           (records.isEmpty() ? QString::number(rc) : records.first().Message));
        return rc;
    }
    // With no records, only the return code is left to report; an invalid handle has no
    // diagnostics of its own, hence the extra note.
    if (records.isEmpty()) {
        QString message = QLatin1String(what) + QStringLiteral(" failed (return code ") +
                          QString::number(rc) + u')';
        if (rc == SQL_INVALID_HANDLE) message += QStringLiteral(": invalid handle");
        throw EDatabaseError(message, QString(), 0);
    }
    // The first record is the cause; later ones (driver manager notes) follow it.
    QString message = records.first().Message;
    // A later record is appended only when its text isn't already part of the message, so repeated
    // driver texts appear once.
    for (qsizetype i = 1; i < records.size(); ++i)
        if (!message.contains(records.at(i).Message)) message += u'\n' + records.at(i).Message;
    GlobalLog()->Debug(QLatin1String(what) + QStringLiteral(" failed: [") +
                       records.first().SqlState + QStringLiteral("] ") + message);
    // The SQLSTATE and native code come from the first record even when several messages are
    // joined.
    throw EDatabaseError(message, records.first().SqlState, records.first().NativeCode);
}

bool ReadColumn(SQLHSTMT stmt, SQLUSMALLINT column, bool binary, std::vector<SQLWCHAR>& buffer,
                QString& text, QByteArray& bytes, qsizetype limit, bool* cut) {
    // A buffer of fewer than two characters could hold no text beside its NUL, so it is grown to
    // 4096 characters. The caller's buffer is then reused across calls.
    if (buffer.size() < 2) buffer.resize(4096);
    const SQLLEN bufferBytes = SQLLEN(buffer.size() * sizeof(SQLWCHAR));
    text.clear();
    bytes.clear();
    if (cut) *cut = false;
    // Long values come in pieces; each piece but the last fills the buffer (texts less
    // their terminating NUL).
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN rc = Check(SQLGetData(stmt, column, binary ? SQL_C_BINARY : SQL_C_WCHAR,
                                              buffer.data(), bufferBytes, &ind),
                                   SQL_HANDLE_STMT, stmt, "SQLGetData");
        // SQL_NO_DATA means nothing is left of the value, so what has been read so far stands as a
        // non-null result.
        if (rc == SQL_NO_DATA) return true;
        if (ind == SQL_NULL_DATA) return false;
        // A piece is partial when the driver says more remains and the remaining length is unknown
        // or at least the buffer size. Example: with 4096 characters (8192 bytes) and a
        // 10000-character text, the pieces are 4095, 4095 and 1810 characters; the last has ind
        // 3620 and ends the loop.
        const bool truncated =
            rc == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || ind >= bufferBytes);
        if (binary)
            bytes.append(reinterpret_cast<const char*>(buffer.data()),
                         truncated ? bufferBytes : ind);
        else
            text.append(FromW(buffer.data(), truncated
                                                 ? qsizetype(buffer.size()) - 1
                                                 : qsizetype(ind / SQLLEN(sizeof(SQLWCHAR)))));
        // Enough of a long value: the rest stays unread (the next column may be read).
        const qsizetype held = binary ? bytes.size() : text.size();
        // Stops once at least limit characters are held and more would follow; a value ending
        // exactly at the limit is not marked as cut. Example: limit 5000 with the text above stops
        // after the second piece, keeps 5000 characters and sets cut.
        if (limit >= 0 && held >= limit && (truncated || held > limit)) {
            if (binary)
                bytes.truncate(limit);
            else
                text.truncate(limit);
            if (cut) *cut = true;
            return true;
        }
        // A complete piece ends the value; otherwise the next SQLGetData continues where this one
        // stopped.
        if (!truncated) return true;
    }
}

SQLRETURN CancelStatement(SQLHSTMT stmt) {
    const SQLRETURN rc = SQLCancel(stmt);
    if (!Succeeded(rc))
        GlobalLog()->Debug(QStringLiteral("SQLCancel failed (return code ") +
                           QString::number(rc) + u')');
    return rc;
}

SQLHENV Environment() {
    static SQLHENV env = SQL_NULL_HENV;
    static std::once_flag once;
    // call_once lets the first caller allocate the environment while other threads wait. If the
    // lambda throws, the flag stays unset and the next call tries again.
    std::call_once(once, [] {
        if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
            throw EDatabaseError(QStringLiteral("Can not allocate the ODBC environment."),
                                 QString(), 0);
        // The ODBC version has to be set on the environment before any connection handle is
        // allocated from it.
        Check(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                            0),
              SQL_HANDLE_ENV, env, "SQLSetEnvAttr(ODBC_VERSION)");
    });
    return env;
}

}  // namespace Odbc

namespace Odbc {

TStatement::TStatement(SQLHDBC dbc) {
    // Diagnostics of a failed allocation are read from the connection handle, since no statement
    // exists yet; on failure no statement is owned.
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &FStmt), SQL_HANDLE_DBC, dbc,
          "SQLAllocHandle(STMT)");
}

TStatement::TStatement(TStatement&& other) noexcept
    : FStmt(std::exchange(other.FStmt, SQLHSTMT(SQL_NULL_HSTMT))) {}

TStatement& TStatement::operator=(TStatement&& other) noexcept {
    if (this != &other) {
        // The handle held so far is freed before the other one is taken; the self-check keeps a
        // self-move from freeing the handle it would keep.
        Reset();
        FStmt = std::exchange(other.FStmt, SQLHSTMT(SQL_NULL_HSTMT));
    }
    return *this;
}

void TStatement::Reset() {
    if (FStmt == SQL_NULL_HSTMT) return;
    FreeHandle(SQL_HANDLE_STMT, FStmt);
    // Clearing the handle makes a second Reset, or the destructor after it, do nothing.
    FStmt = SQL_NULL_HSTMT;
}

}  // namespace Odbc
