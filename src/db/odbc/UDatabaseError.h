#pragma once

#include <QString>

#include "base/UException.h"

// A failure reported by the database or its client library: the database's message, a
// state code (the five-character SQLSTATE of ODBC; empty where the library has none) and
// the native error code (the driver's native code, or an embedded library's extended
// result code). The message text is what handlers show and log.
class EDatabaseError : public Exception {
public:
    EDatabaseError(QString message, QString sqlState, int nativeCode)
        : Exception(std::move(message)), FSqlState(std::move(sqlState)), FNativeCode(nativeCode) {}

    const QString& SqlState() const { return FSqlState; }
    int NativeCode() const { return FNativeCode; }

private:
    QString FSqlState;
    int FNativeCode;
};

// The writer cannot go on with the item: its connection to the database is gone and did
// not come back, or the transaction that a Replace empties the table in is lost. The rows
// written since the last commit are the writer's lost rows; the item ends here and the
// rows not yet read stay in the source. Carries the SQLSTATE and native code of the cause.
class EConnectionLost : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// Raises `message` (the cause's message with context around it) as the same kind of
// error as `cause`: a database error keeps its SQLSTATE and native code.
[[noreturn]] inline void RaiseLike(const std::exception& cause, const QString& message) {
    if (const auto* database = dynamic_cast<const EDatabaseError*>(&cause))
        throw EDatabaseError(message, database->SqlState(), database->NativeCode());
    throw Exception(message);
}
