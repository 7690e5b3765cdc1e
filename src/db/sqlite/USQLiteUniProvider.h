#pragma once

#include "db/odbc/UUniProvider.h"

// The SQLite provider: the connection's Database is the path of the database file, opened
// through SQLite's own C API (no ODBC driver, no server). The file is created when missing.
class TSQLiteUniProvider : public TUniProvider {
public:
    using TUniProvider::TUniProvider;

    QString GetProviderName() const override { return QStringLiteral("SQLite"); }
    // "SQLite " + the library's version.
    QString GetDriver() const override;
    // "DATABASE=<path>", for the log.
    QString GetConnectionString(const TUniConnection& connection) const override;
    std::unique_ptr<TUniNativeConnection> CreateNativeConnection() const override;
};
