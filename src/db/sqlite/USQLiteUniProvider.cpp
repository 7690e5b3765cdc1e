#include "USQLiteUniProvider.h"

#include "UConnectionString.h"
#include "USqliteNative.h"
#include "UUniConnection.h"

QString TSQLiteUniProvider::GetDriver() const {
    return QStringLiteral("SQLite ") + Sqlite::LibraryVersion();
}

QString TSQLiteUniProvider::GetConnectionString(const TUniConnection& connection) const {
    return QStringLiteral("DATABASE=") + QuoteConnectionValue(connection.Database);
}

std::unique_ptr<TUniNativeConnection> TSQLiteUniProvider::CreateNativeConnection() const {
    return std::make_unique<TSqliteNativeConnection>();
}
