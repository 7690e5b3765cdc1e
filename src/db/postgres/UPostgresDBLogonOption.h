#pragma once

#include "db/ULogonOption.h"

// The logon of a PostgreSQL database: host, port, database, user and password, as for
// DB2 without the protocol. Command-line keys (values trimmed): "pg_username" else
// "username"; "pg_password" else "password"; "pg_database" else "database", else
// "pg_server" else "server" (the database, as "server" is for DB2); "pg_hostname" else
// "hostname", default "127.0.0.1"; "pg_port" else "port", default "5432"; "pg_unicode",
// lower-cased, default "True".
class TPostgresDBLogonOption : public TServerDBLogonOption {
public:
    // Empty `Username`: "Please enter Username."; else empty `Database`: "Please
    // choose/enter Database." (a password may be empty: the server decides).
    bool Validate() override;
    void LoadFromCmdParams(const QStringList& params) override;
    // ' dbtype="Postgres"', then "pg_username", "pg_password", "pg_database",
    // "pg_hostname", "pg_port", "pg_unicode", each as ' key="value"'.
    QString GetCmdParams() const override;
    void AssignFromConnection(TUniConnection* connection) override;
    QString GetDBType() const override { return QStringLiteral("Postgres"); }
    QString PasswordParamPrefix() const override { return QStringLiteral("pg_"); }
    QString PasswordVariable() const override { return QStringLiteral("TAVRINE_PG_PASSWORD"); }
    // The first line of the PostgreSQL password file (PGPASSFILE, else ~/.pgpass) that
    // fits host, port, database and user ("*" fits any; a ":" or "\" inside a field is
    // written "\:" or "\\"). A file that others may read or write is not used (a warning
    // says so), as the PostgreSQL clients do.
    QString PasswordFromKindFile() const override;

protected:
    QString IniDefaultPort() const override { return QStringLiteral("5432"); }
};
