#include "UPostgresDBLogonOption.h"

#include <QSettings>

#include "UException.h"
#include "UIniFile.h"
#include "UStrUtils.h"
#include "UUniConnection.h"

bool TPostgresDBLogonOption::Validate() {
    ErrorMessage.clear();
    if (Username.isEmpty())
        ErrorMessage = QStringLiteral("Please enter Username.");
    else if (Database.isEmpty())
        ErrorMessage = QStringLiteral("Please choose/enter Database.");
    return ErrorMessage.isEmpty();
}

void TPostgresDBLogonOption::LoadFromRegistry(const QString& entry) {
    TDBLogonOption::LoadFromRegistry(entry);
    auto settings = OpenLogonListSettings(GetRegistryListKey());
    settings->beginGroup(EncodeLogonEntryName(entry));
    Hostname = settings->value(QStringLiteral("Hostname")).toString();
    Port = settings->value(QStringLiteral("Port")).toString();
    Username = settings->value(QStringLiteral("Username")).toString();
    Database = settings->value(QStringLiteral("Database")).toString();
}

void TPostgresDBLogonOption::SaveToRegistry(const QString& entry) {
    TDBLogonOption::SaveToRegistry(entry);
    auto settings = OpenLogonListSettings(GetRegistryListKey());
    settings->beginGroup(EncodeLogonEntryName(entry));
    settings->setValue(QStringLiteral("Hostname"), Hostname);
    settings->setValue(QStringLiteral("Port"), Port);
    settings->setValue(QStringLiteral("Username"), Username);
    settings->setValue(QStringLiteral("Database"), Database);
}

void TPostgresDBLogonOption::LoadFromIni(const QString& file, const QString& section) {
    TDBLogonOption::LoadFromIni(file, section);
    TIniFile ini(FullPath(file));
    Hostname = ini.ReadString(section, QStringLiteral("Hostname"), QString());
    Port = ini.ReadString(section, QStringLiteral("Port"), QStringLiteral("5432"));
    Username = ini.ReadString(section, QStringLiteral("Username"), QString());
    Database = ini.ReadString(section, QStringLiteral("Database"), QString());
}

void TPostgresDBLogonOption::SaveToIni(const QString& file, const QString& section) {
    TDBLogonOption::SaveToIni(file, section);
    TIniFile ini(file);
    ini.WriteString(section, QStringLiteral("Hostname"), Hostname);
    ini.WriteString(section, QStringLiteral("Port"), Port);
    ini.WriteString(section, QStringLiteral("Username"), Username);
    ini.WriteString(section, QStringLiteral("Database"), Database);
}

void TPostgresDBLogonOption::LoadFromCmdParams(const QStringList& params) {
    Username = LogonParamValue(params, QStringLiteral("pg_username"), QStringLiteral("username"));
    Password = LogonParamValue(params, QStringLiteral("pg_password"), QStringLiteral("password"));
    Database = LogonParamValue(params, QStringLiteral("pg_database"), QStringLiteral("database"));
    if (Database.isEmpty())
        Database = LogonParamValue(params, QStringLiteral("pg_server"), QStringLiteral("server"));
    Hostname = LogonParamValue(params, QStringLiteral("pg_hostname"), QStringLiteral("hostname"),
                               QStringLiteral("127.0.0.1"));
    Port = LogonParamValue(params, QStringLiteral("pg_port"), QStringLiteral("port"),
                           QStringLiteral("5432"));
    const QString unicode = ValueOfName(params, QStringLiteral("pg_unicode")).trimmed();
    UseUnicode = unicode.isEmpty() ? QStringLiteral("True") : unicode.toLower();
}

QString TPostgresDBLogonOption::GetCmdParams() const {
    const std::pair<const char*, const QString*> items[] = {
        {"pg_username", &Username}, {"pg_password", &Password}, {"pg_database", &Database},
        {"pg_hostname", &Hostname}, {"pg_port", &Port},         {"pg_unicode", &UseUnicode}};
    QString result = QStringLiteral(" dbtype=") + ShellQuotedValue(GetDBType());
    for (const auto& [key, value] : items)
        result += u' ' + QLatin1String(key) + u'=' + ShellQuotedValue(*value);
    return result;
}

void TPostgresDBLogonOption::AssignFromConnection(TUniConnection* connection) {
    TLogonOption::AssignFromConnection(connection);
    Username = connection->Username;
    Hostname = connection->Server;
    Port = connection->Port > 0 ? QString::number(connection->Port) : QString();
    Database = connection->Database;
}

void TPostgresDBLogonOption::AssignToConnection(TUniConnection* connection) {
    int port = 0;
    if (!Port.trimmed().isEmpty()) {
        bool ok = false;
        port = Port.trimmed().toInt(&ok);
        if (!ok) throw Exception(u'\'' + Port + QStringLiteral("' is not a valid integer value"));
    }
    connection->Server = Hostname;
    connection->Port = port;
    connection->Database = Database;
    connection->Username = Username;
    TLogonOption::AssignToConnection(connection);
}

QString TPostgresDBLogonOption::GetEntryName(TUniConnection* connection) const {
    (void)connection;
    return Username + u'@' + Hostname + u':' + Port + u':' + Database;
}
