#include "db/sqlite/USqliteApi.h"

#include <algorithm>

#include "base/UAppConfig.h"
#include "base/ULogger.h"
#include "base/UUtf8Encode.h"

namespace Sqlite {

QString Message(int rc, sqlite3* db) {
    // The connection keeps the message of its last failure; a code the connection did not
    // produce (a failed open without a handle) has only the library's text.
    if (db && sqlite3_extended_errcode(db) == rc) return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

int LockWaitMs() {
    // Whole or fractional seconds; 5 by default, at most a day.
    bool ok = false;
    const double seconds =
        AppConfig().Value(QStringLiteral("SQLite"), QStringLiteral("LockWaitSeconds")).toDouble(&ok);
    if (!ok || seconds < 0) return 5000;
    return int(std::min(seconds, 86400.0) * 1000);
}

int Check(int rc, sqlite3* db, const char* what, bool raise) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
    QString message = Message(rc, db);
    // The file stayed locked for the whole wait: another connection writes to it, or
    // holds it open in the middle of a transaction.
    if ((rc & 0xff) == SQLITE_BUSY && db) {
        const char* file = sqlite3_db_filename(db, "main");
        message += QStringLiteral(": another program holds it (") +
                   QString::fromUtf8(file ? file : "") + QStringLiteral(", waited ") +
                   QString::number(LockWaitMs() / 1000.0) +
                   QStringLiteral(" s; config.ini [SQLite] LockWaitSeconds sets the wait)");
    }
    if (!raise) {
        GlobalLog()->Debug(QLatin1String(what) + QStringLiteral(" failed (ignored): ") + message);
        return rc;
    }
    GlobalLog()->Debug(QLatin1String(what) + QStringLiteral(" failed: [") + QString::number(rc) +
                       QStringLiteral("] ") + message);
    throw EDatabaseError(message, QString(), rc);
}

size_t Utf8Room(QStringView text) {
    const qsizetype n = text.size();
    if (n <= 65536) return size_t(n) * 3;
    size_t room = 0;
    for (const char16_t *u = text.utf16(), *e = u + n; u < e; ++u)
        room += *u < 0x80 ? 1 : *u < 0x800 ? 2 : 3;
    return room;
}

size_t AppendUtf8(std::string& out, QStringView text) {
    const size_t start = out.size();
    // At most three bytes per UTF-16 unit (a surrogate pair gives four for two units). A
    // long text is measured first, so that its buffer is not three times its size.
    out.resize(start + Utf8Room(text));
    char* const begin = out.data() + start;
    const size_t written = size_t(Utf8::Encode(text, begin) - begin);
    out.resize(start + written);
    return written;
}

QString LibraryVersion() {
    return QString::fromLatin1(sqlite3_libversion());
}

}  // namespace Sqlite
