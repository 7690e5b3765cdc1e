/*
 * Holds the DB2 logon settings and moves them between the registry, an ini file, command-line
 * parameters and a connection. Each load and save calls the base class first and then handles
 * Protocol, the one field it adds to those storages. The command-line form also carries host, port
 * and a unicode switch. GetEntryName names an entry user@database only under the "Standard"
 * protocol.
 */
#include "db/db2/UDB2DBLogonOption.h"

#include "base/UIniFile.h"
#include "base/UStrUtils.h"
#include "db/odbc/UUniConnection.h"

bool TDB2DBLogonOption::Validate() {
    // Cleared first so that an earlier message does not survive a pass that succeeds. The checks
    // run in order and report only the first missing field. The message for an empty Database asks
    // for the Server.
    ErrorMessage.clear();
    if (Username.isEmpty())
        ErrorMessage = QStringLiteral("Please enter Username.");
    else if (Password.isEmpty())
        ErrorMessage = QStringLiteral("Please enter Password.");
    else if (Database.isEmpty())
        ErrorMessage = QStringLiteral("Please choose/enter Server.");
    return ErrorMessage.isEmpty();
}

void TDB2DBLogonOption::LoadFromRegistry(const QString& entry) {
    TServerDBLogonOption::LoadFromRegistry(entry);
    TLogonEntryKey key(GetRegistryListKey(), entry);
    // The "Server" key fills Database only when the base load left it empty.
    if (Database.isEmpty()) Database = key.Text(QStringLiteral("Server"));
    Protocol = key.Text(QStringLiteral("Protocol"));
}

void TDB2DBLogonOption::SaveToRegistry(const QString& entry) {
    TServerDBLogonOption::SaveToRegistry(entry);
    TLogonEntryKey key(GetRegistryListKey(), entry);
    key->setValue(QStringLiteral("Protocol"), Protocol);
}

void TDB2DBLogonOption::LoadFromIni(const QString& file, const QString& section) {
    TServerDBLogonOption::LoadFromIni(file, section);
    TIniFile ini(FullPath(file));
    // A missing Protocol key leaves Protocol empty.
    Protocol = ini.ReadString(section, QStringLiteral("Protocol"), QString());
}

void TDB2DBLogonOption::SaveToIni(const QString& file, const QString& section) {
    TServerDBLogonOption::SaveToIni(file, section);
    TIniFile ini(file);
    ini.WriteString(section, QStringLiteral("Protocol"), Protocol);
}

void TDB2DBLogonOption::LoadFromCmdParams(const QStringList& params) {
    Username = LogonParamValue(params, QStringLiteral("db2_username"), QStringLiteral("username"));
    Password = LogonParamValue(params, QStringLiteral("db2_password"), QStringLiteral("password"));
    Database = LogonParamValue(params, QStringLiteral("db2_server"), QStringLiteral("server"));
    // Protocol alone is given "Standard" as a further argument.
    Protocol = LogonParamValue(params, QStringLiteral("db2_protocol"), QStringLiteral("protocol"),
                               QStringLiteral("Standard"));
    Hostname = LogonParamValue(params, QStringLiteral("db2_hostname"), QStringLiteral("hostname"));
    Port = LogonParamValue(params, QStringLiteral("db2_port"), QStringLiteral("port"));
    // db2_unicode is read by that name only. A blank or missing value gives "False"; otherwise the
    // value is lower-cased, so " TRUE " becomes "true".
    const QString unicode = ValueOfName(params, QStringLiteral("db2_unicode")).trimmed();
    UseUnicode = unicode.isEmpty() ? QStringLiteral("False") : unicode.toLower();
}

QString TDB2DBLogonOption::GetCmdParams() const {
    // The keys go out in this order, each as " key=value" with the value shell-quoted. Password is
    // included, so the text holds it.
    const std::pair<const char*, const QString*> items[] = {
        {"db2_username", &Username}, {"db2_password", &Password}, {"db2_server", &Database},
        {"db2_protocol", &Protocol}, {"db2_hostname", &Hostname}, {"db2_port", &Port},
        {"db2_unicode", &UseUnicode}};
    QString result;
    for (const auto& [key, value] : items)
        result += u' ' + QLatin1String(key) + u'=' + ShellQuotedValue(*value);
    return result;
}

void TDB2DBLogonOption::AssignFromConnection(TUniConnection* connection) {
    TLogonOption::AssignFromConnection(connection);
    Username = connection->Username;
    // The server text may carry "Database=...;Protocol=...;Hostname=...;Port=..." pairs.
    const QStringList pairs = connection->Server.split(u';');
    auto take = [&](const char* name, QString& target) {
        const int i = IndexOfName(pairs, QLatin1String(name));
        if (i >= 0) target = ValueOfEntry(pairs.at(i));
    };
    take("Database", Database);
    take("Protocol", Protocol);
    take("Hostname", Hostname);
    take("Port", Port);
}

void TDB2DBLogonOption::AssignToConnection(TUniConnection* connection) {
    TServerDBLogonOption::AssignToConnection(connection);
    connection->SpecificOptions.SetValue(QStringLiteral("Protocol"), Protocol);
}

QString TDB2DBLogonOption::GetEntryName(TUniConnection* connection) const {
    // Other protocols take the base class's entry name.
    if (Protocol == QStringLiteral("Standard")) return Username + u'@' + Database;
    return TServerDBLogonOption::GetEntryName(connection);
}
