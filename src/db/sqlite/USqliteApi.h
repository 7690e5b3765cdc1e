#pragma once

#include <sqlite3.h>

#include <QString>
#include <QStringView>
#include <string>

#include "db/odbc/UDatabaseError.h"

namespace Sqlite {

// The one checked gate of every SQLite call that answers a result code: SQLITE_OK,
// SQLITE_ROW and SQLITE_DONE pass (and are answered); anything else raises an
// EDatabaseError with the connection's message and the extended result code. `what` names
// the call for the debug log. A database file that stayed locked for the whole wait
// (SQLITE_BUSY) says that another program holds it, with the file and the wait. With
// `raise` false (finalizing, closing, a rollback after a failure) a failure is only logged
// at debug level.
int Check(int rc, sqlite3* db, const char* what, bool raise = true);

// The message of a result code on a connection (the connection's own message when it has
// one for that code, else the library's text of the code).
QString Message(int rc, sqlite3* db);

// Appends the UTF-8 form of a UTF-16 text to `out` without any other allocation than the
// growth of `out` (a lone surrogate becomes U+FFFD). Answers the number of bytes appended.
size_t AppendUtf8(std::string& out, QStringView text);
// The room Utf8::Encode needs for text: three bytes per unit, measured for a long text.
size_t Utf8Room(QStringView text);

// How long a statement waits for a database file that another connection holds locked
// (config.ini [SQLite] LockWaitSeconds, 5 by default), in milliseconds.
int LockWaitMs();

// QString of a UTF-8 text of the library (null pointer: a null QString).
inline QString FromUtf8(const unsigned char* text, int bytes) {
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text), bytes) : QString();
}

// "3.40.1".
QString LibraryVersion();

}  // namespace Sqlite
