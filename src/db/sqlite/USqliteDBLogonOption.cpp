/*
 * Reads and writes the SQLite logon through the registry list, ini files and command-line keys.
 * Its one setting of its own is the database file path, and each loader and saver first calls the
 * base class for the shared settings. AssignToConnection clears the connection's server, port and
 * user before the base class copies the rest, and AssignFromConnection takes the user and the file
 * back from a connection.
 */
#include "db/sqlite/USqliteDBLogonOption.h"

#include <QFileInfo>
#include <QSettings>

#include "base/UIniFile.h"
#include "base/UStrUtils.h"
#include "db/odbc/UUniConnection.h"

bool TSqliteDBLogonOption::Validate() {
    ErrorMessage.clear();
    // A path of blanks alone fails too, though the path itself is kept untrimmed;
    // AssignToConnection trims it when it is handed to the connection.
    if (Database.trimmed().isEmpty())
        ErrorMessage = QStringLiteral("Please choose/enter the database file.");
    return ErrorMessage.isEmpty();
}

void TSqliteDBLogonOption::LoadFromRegistry(const QString& entry) {
    TDBLogonOption::LoadFromRegistry(entry);
    auto settings = OpenLogonListSettings(GetRegistryListKey());
    settings->beginGroup(EncodeLogonEntryName(entry));
    Database = settings->value(QStringLiteral("Database")).toString();
}

void TSqliteDBLogonOption::SaveToRegistry(const QString& entry) {
    TDBLogonOption::SaveToRegistry(entry);
    auto settings = OpenLogonListSettings(GetRegistryListKey());
    settings->beginGroup(EncodeLogonEntryName(entry));
    settings->setValue(QStringLiteral("Database"), Database);
}

void TSqliteDBLogonOption::LoadFromIni(const QString& file, const QString& section) {
    TDBLogonOption::LoadFromIni(file, section);
    TIniFile ini(FullPath(file));
    Database = ini.ReadString(section, QStringLiteral("Database"), QString());
}

void TSqliteDBLogonOption::SaveToIni(const QString& file, const QString& section) {
    TDBLogonOption::SaveToIni(file, section);
    TIniFile ini(file);
    ini.WriteString(section, QStringLiteral("Database"), Database);
}

void TSqliteDBLogonOption::LoadFromCmdParams(const QStringList& params) {
    Database =
        LogonParamValue(params, QStringLiteral("sqlite_database"), QStringLiteral("database"));
    // Only a given path is made absolute; an empty one stays empty for Validate to report.
    if (!Database.isEmpty()) Database = QFileInfo(Database).absoluteFilePath();
    // A file logon has no user or password, so anything loaded before is cleared, and Unicode is
    // set on here whatever came before.
    Username.clear();
    Password.clear();
    UseUnicode = QStringLiteral("True");
}

QString TSqliteDBLogonOption::GetCmdParams() const {
    return QStringLiteral(" dbtype=") + ShellQuotedValue(GetDBType()) +
           QStringLiteral(" sqlite_database=") + ShellQuotedValue(Database);
}

void TSqliteDBLogonOption::AssignFromConnection(TUniConnection* connection) {
    TLogonOption::AssignFromConnection(connection);
    Username = connection->Username;
    Database = connection->Database;
}

void TSqliteDBLogonOption::AssignToConnection(TUniConnection* connection) {
    connection->Server.clear();
    connection->Port = 0;
    connection->Database = Database.trimmed();
    connection->Username.clear();
    TLogonOption::AssignToConnection(connection);
}

QString TSqliteDBLogonOption::GetEntryName(TUniConnection* connection) const {
    (void)connection;
    return Database;
}
