/*
 * Connects to SQLite through the native C library instead of ODBC. The driver name is "SQLite "
 * followed by the library version, the connection string shows only the database path, and each
 * new native connection is a TSqliteNativeConnection.
 */
#include "db/sqlite/USQLiteUniProvider.h"

#include "db/odbc/UConnectionString.h"
#include "db/odbc/UUniConnection.h"
#include "db/sqlite/USqliteNative.h"

QString TSQLiteUniProvider::GetDriver() const {
    return QStringLiteral("SQLite ") + Sqlite::LibraryVersion();
}

QString TSQLiteUniProvider::GetConnectionString(const TUniConnection& connection) const {
    // Only Database is used, quoted through QuoteConnectionValue; the user, password and server
    // play no part.
    return QStringLiteral("DATABASE=") + QuoteConnectionValue(connection.Database);
}

std::unique_ptr<TUniNativeConnection> TSQLiteUniProvider::CreateNativeConnection() const {
    return std::make_unique<TSqliteNativeConnection>();
}
