#pragma once

#include "db/ULogonOption.h"

// The logon of a SQLite database: the path of its file (created when missing). There is no
// user, password, server or tunnel. Command-line keys: "sqlite_database", else
// "database". Ini and registry key: "Database".
class TSqliteDBLogonOption : public TDBLogonOption {
public:
    QString Database;  // the database file

    // Empty `Database`: "Please choose/enter the database file.".
    bool Validate() override;
    void LoadFromRegistry(const QString& entry) override;
    void SaveToRegistry(const QString& entry) override;
    void LoadFromIni(const QString& file, const QString& section) override;
    void SaveToIni(const QString& file, const QString& section) override;
    // The path is made absolute against the working directory, so that a batch file made
    // from this logon names the same file wherever it runs.
    void LoadFromCmdParams(const QStringList& params) override;
    // ' dbtype="Sqlite" sqlite_database="<path>"'.
    QString GetCmdParams() const override;
    void AssignFromConnection(TUniConnection* connection) override;
    void AssignToConnection(TUniConnection* connection) override;
    QString GetDBType() const override { return QStringLiteral("Sqlite"); }
    // The database file.
    QString GetEntryName(TUniConnection* connection) const override;
};
