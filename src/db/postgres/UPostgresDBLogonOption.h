#pragma once

#include "ULogonOption.h"

// The logon of a PostgreSQL database: host, port, database, user and password, as for
// DB2 without the protocol. Command-line keys (values trimmed): "pg_username" else
// "username"; "pg_password" else "password"; "pg_database" else "database", else
// "pg_server" else "server" (the database, as "server" is for DB2); "pg_hostname" else
// "hostname", default "127.0.0.1"; "pg_port" else "port", default "5432"; "pg_unicode",
// lower-cased, default "True".
class TPostgresDBLogonOption : public TDBLogonOption {
public:
    QString Database;
    QString Hostname;
    QString Port;  // an integer as text

    // Empty `Username`: "Please enter Username."; else empty `Database`: "Please
    // choose/enter Database." (a password may be empty: the server decides).
    bool Validate() override;
    void LoadFromRegistry(const QString& entry) override;
    void SaveToRegistry(const QString& entry) override;
    // "Hostname", "Port" (default "5432"), "Username", "Database".
    void LoadFromIni(const QString& file, const QString& section) override;
    void SaveToIni(const QString& file, const QString& section) override;
    void LoadFromCmdParams(const QStringList& params) override;
    // ' dbtype="Postgres"', then "pg_username", "pg_password", "pg_database",
    // "pg_hostname", "pg_port", "pg_unicode", each as ' key="value"'.
    QString GetCmdParams() const override;
    void AssignFromConnection(TUniConnection* connection) override;
    // A `Port` that is not an integer raises "'<port>' is not a valid integer value".
    void AssignToConnection(TUniConnection* connection) override;
    QString GetDBType() const override { return QStringLiteral("Postgres"); }
    // `Username` "@" `Hostname` ":" `Port` ":" `Database`.
    QString GetEntryName(TUniConnection* connection) const override;
};
