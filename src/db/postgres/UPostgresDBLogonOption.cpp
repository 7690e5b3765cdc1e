/*
 * Holds the logon settings of a PostgreSQL connection. It fills them from command-line parameters
 * or from an open connection, writes them back as command-line text, and checks that a user and a
 * database are set. PasswordFromKindFile finds a password in the PostgreSQL password file, and
 * PasswordFileFields splits each line of that file.
 */
#include "db/postgres/UPostgresDBLogonOption.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>

#include "base/ULogger.h"
#include "base/UStrUtils.h"
#include "db/odbc/UUniConnection.h"

namespace {
// The fields of a password file line, split at ":" that are not escaped, "\x" read as "x".
QStringList PasswordFileFields(const QString& line) {
    // Starts with one empty field, so that text before the first ":" has a place to go. Once there
    // are five fields, further ":" stay in the fifth (the password): "h:5432:db:u:pa:ss" gives the
    // password "pa:ss". A backslash at the very end of the line is kept as a plain character.
    QStringList fields(1);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'\\' && i + 1 < line.size()) {
            fields.last() += line.at(++i);
        } else if (c == u':' && fields.size() < 5) {
            fields << QString();
        } else {
            fields.last() += c;
        }
    }
    return fields;
}
}  // namespace

bool TPostgresDBLogonOption::Validate() {
    // Cleared first, so that a message from an earlier failed check does not outlive a successful
    // one.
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
    // With no database key, the server keys give the database.
    if (Database.isEmpty())
        Database = LogonParamValue(params, QStringLiteral("pg_server"), QStringLiteral("server"));
    Hostname = LogonParamValue(params, QStringLiteral("pg_hostname"), QStringLiteral("hostname"),
                               QStringLiteral("127.0.0.1"));
    Port = LogonParamValue(params, QStringLiteral("pg_port"), QStringLiteral("port"),
                           QStringLiteral("5432"));
    const QString unicode = ValueOfName(params, QStringLiteral("pg_unicode")).trimmed();
    // No pg_unicode gives "True" with a capital letter; any given value is lower-cased, so "FALSE"
    // becomes "false".
    UseUnicode = unicode.isEmpty() ? QStringLiteral("True") : unicode.toLower();
}

QString TPostgresDBLogonOption::GetCmdParams() const {
    const std::pair<const char*, const QString*> items[] = {
        {"pg_username", &Username}, {"pg_password", &Password}, {"pg_database", &Database},
        {"pg_hostname", &Hostname}, {"pg_port", &Port},         {"pg_unicode", &UseUnicode}};
    // The order of the items table fixes the output: " dbtype=... pg_username=... pg_password=..."
    // and so on up to pg_unicode, with each value passed through ShellQuotedValue.
    QString result = QStringLiteral(" dbtype=") + ShellQuotedValue(GetDBType());
    for (const auto& [key, value] : items)
        result += u' ' + QLatin1String(key) + u'=' + ShellQuotedValue(*value);
    return result;
}

void TPostgresDBLogonOption::AssignFromConnection(TUniConnection* connection) {
    TLogonOption::AssignFromConnection(connection);
    Username = connection->Username;
    Hostname = connection->Server;
    // A port of 0 or less becomes an empty string rather than "0".
    Port = connection->Port > 0 ? QString::number(connection->Port) : QString();
    Database = connection->Database;
}

QString TPostgresDBLogonOption::PasswordFromKindFile() const {
    // 1. The file.
    QString path = qEnvironmentVariable("PGPASSFILE");
    if (path.isEmpty()) path = QDir::homePath() + QStringLiteral("/.pgpass");
    // A missing path, or a path that is not a regular file (such as a directory), gives no
    // password and no warning.
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return QString();
    // Any group or other permission bit rejects the file: mode 0640 is refused with a warning, and
    // 0600 or 0400 pass.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        CmdLineLog()->Warn(QStringLiteral("The password file \"") + path +
                           QStringLiteral("\" has group or world access and is not used; its "
                                          "permissions should be u=rw (0600) or less."));
        return QString();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    // 2. The first line that fits.
    const QString host = Hostname.trimmed().isEmpty() ? QStringLiteral("localhost") : Hostname;
    const QString port = Port.trimmed().isEmpty() ? QStringLiteral("5432") : Port.trimmed();
    const QString values[] = {host, port, Database, Username};
    // Carriage returns and line feeds are stripped, so lines with Windows line endings still
    // match. Blank lines, "#" lines and lines with fewer than five fields are skipped, and the
    // first line that fits wins.
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        while (line.endsWith(u'\n') || line.endsWith(u'\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList fields = PasswordFileFields(line);
        if (fields.size() < 5) continue;
        bool fits = true;
        for (int i = 0; i < 4 && fits; ++i)
            fits = fields.at(i) == QLatin1String("*") || fields.at(i) == values[i];
        if (fits) return fields.at(4);
    }
    return QString();
}
