#include "db/postgres/UPostgresDBLogonOption.h"

#include "base/UStrUtils.h"
#include "db/odbc/UUniConnection.h"

bool TPostgresDBLogonOption::Validate() {
    ErrorMessage.clear();
    if (Username.isEmpty())
        ErrorMessage = QStringLiteral("Please enter Username.");
    else if (Database.isEmpty())
        ErrorMessage = QStringLiteral("Please choose/enter Database.");
    return ErrorMessage.isEmpty();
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
