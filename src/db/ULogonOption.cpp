/*
 * Persists database logon options in a per-kind settings store or in an INI file, and copies them
 * to and from a connection and an SSH tunnel. Each level of the class chain first calls its base's
 * load or save for the same entry or section and then handles its own keys. This way all keys of
 * one logon end up in one group. Stored passwords are written encrypted (or empty), with the
 * encrypted flag set to true, while reading decrypts only when the stored flag says so. Entry
 * names are encoded before they become settings groups and decoded when the list is read back.
 */
#include "db/ULogonOption.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "base/UException.h"
#include "base/UFileWrite.h"
#include "base/UIniFile.h"
#include "base/UStrUtils.h"
#include "db/UDBHelper.h"
#include "db/UPasswordCipher.h"
#include "db/USSHConnection.h"
#include "db/odbc/UUniConnection.h"

namespace {

// These markers stand for a back slash and a forward slash inside a settings group name, because
// QSettings treats both as key separators.
const QString SlashCode = QStringLiteral("_$slash$_");
const QString ForwardSlashCode = QStringLiteral("_$fslash$_");

// Capitalised words, the form that the INI load keeps in UseUnicode.
QString BoolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// "name=value" lines: the value of the first name that is present and not empty, trimmed.
QString ParamValue(const QStringList& params, const QString& name, const QString& fallbackName,
                   const QString& defaultValue = QString()) {
    // Example: with "user=" and "uid= bob ", the empty first value gives way to the fallback,
    // "bob".
    QString value = ValueOfName(params, name).trimmed();
    if (value.isEmpty() && !fallbackName.isEmpty())
        value = ValueOfName(params, fallbackName).trimmed();
    return value.isEmpty() ? defaultValue : value;
}

}  // namespace

TLogonEntryKey::TLogonEntryKey(const QString& listKey, const QString& entry)
    : Settings(OpenLogonListSettings(listKey)) {
    // The group opened here stays current for the key's whole life, so every read and write
    // through the key is relative to the entry.
    Settings->beginGroup(EncodeLogonEntryName(entry));
}

TLogonEntryKey::~TLogonEntryKey() {
    // Pending values are written before the permissions are narrowed, because the file may not
    // exist until the sync.
    Settings->sync();
    // Restricts the store to owner read and write, because it can hold passwords.
    if (QFile::exists(Settings->fileName()))
        QFile::setPermissions(Settings->fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

QString LogonParamValue(const QStringList& params, const QString& name, const QString& fallbackName,
                        const QString& defaultValue) {
    return ParamValue(params, name, fallbackName, defaultValue);
}

// The characters that stay special inside double quotes are escaped, so that the program
// receives the value as it stands.
QString ShellQuotedValue(const QString& value) {
    // Example: a$b"c becomes "a\$b\"c".
    QString out;
    out.reserve(value.size() + 2);
    out += u'"';
    for (QChar c : value) {
        // Only these four characters keep a meaning inside double quotes in a POSIX shell; single
        // quotes and everything else pass through as they are.
        if (c == u'"' || c == u'\\' || c == u'$' || c == u'`') out += u'\\';
        out += c;
    }
    out += u'"';
    return out;
}

bool TextToBool(const QString& text, bool defaultValue) {
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    // When the text is neither word, any number counts, non-zero as true: "0.0" is false and "-1"
    // is true. Any other text gives the default.
    const double d = t.toDouble(&ok);
    return ok ? d != 0 : defaultValue;
}

QString EncodeLogonEntryName(const QString& entry) {
    QString name = entry;
    // Back slashes are encoded before forward slashes. For example, "C:\data/x.db" becomes
    // "C:_$slash$_data_$fslash$_x.db" and decodes back unchanged.
    name.replace(u'\\', SlashCode);
    // A file path (the logon of a database file) holds "/", which would split the entry into
    // groups.
    name.replace(u'/', ForwardSlashCode);
    return name;
}

QString DecodeLogonEntryName(const QString& name) {
    QString entry = name;
    // A "//" in a stored name is read as one back slash. This step runs before the markers are
    // decoded, so the slashes that ForwardSlashCode produces are never turned into back slashes.
    entry.replace(QStringLiteral("//"), QStringLiteral("\\"));
    entry.replace(SlashCode, QStringLiteral("\\"));
    entry.replace(ForwardSlashCode, QStringLiteral("/"));
    return entry;
}

std::unique_ptr<QSettings> OpenLogonListSettings(const QString& listKey) {
    // Only the last back-slash section of the list key names the store; e.g. a key ending in
    // "\FooList" opens the store "FooList".
    const QString name = listKey.section(u'\\', -1);
    auto settings = std::make_unique<QSettings>(QStringLiteral("Quorvane"), name);
    // The organisation-wide store holds other keys; only the list's own store counts.
    settings->setFallbacksEnabled(false);
    return settings;
}

QStringList LogonEntries(const QString& listKey) {
    auto settings = OpenLogonListSettings(listKey);
    QStringList entries;
    // Every top-level group except LastTime, in any letter case, is an entry.
    for (const QString& group : settings->childGroups())
        if (group.compare(QStringLiteral("LastTime"), Qt::CaseInsensitive) != 0)
            entries.append(DecodeLogonEntryName(group));
    return entries;
}

// --- TLogonOption ---

QString TLogonOption::GetRegistryListKey() const {
    // A provider name stands for its kind.
    const QString kind = KindOfProviderName(GetKind());
    // Example: kind Foo gives a key ending in "FooList", whose last section then names the
    // settings store.
    return QStringLiteral("Software\\Quorvane\\") + kind + QStringLiteral("List");
}

QString TLogonOption::FullPath(const QString& file) {
    // A relative path is resolved against the current directory.
    return QFileInfo(file).absoluteFilePath();
}

void TLogonOption::LoadFromRegistry(const QString& entry) {
    TLogonEntryKey key(GetRegistryListKey(), entry);
    SavePassword = key.Bool(QStringLiteral("Save Password"));
    PasswordEncrypted = key.Bool(QStringLiteral("PasswordEncrypted"));
    Password = key.Text(QStringLiteral("Password"));
    // The password is decrypted only when the stored flag is set, so a plain stored password stays
    // readable.
    if (PasswordEncrypted && !Password.isEmpty()) Password = DecryptPassword(Password);
    // A missing UseUnicode key gives "0", while a present one gives "True" or "False"; TextToBool
    // reads all three forms.
    UseUnicode = key->contains(QStringLiteral("UseUnicode"))
                     ? BoolText(key.Bool(QStringLiteral("UseUnicode")))
                     : QStringLiteral("0");
}

void TLogonOption::SaveToRegistry(const QString& entry) {
    TLogonEntryKey key(GetRegistryListKey(), entry);
    key->setValue(QStringLiteral("Save Password"), SavePassword);
    key->setValue(QStringLiteral("PasswordEncrypted"), true);
    // Without Save Password the stored password is cleared, although the flag still says it is
    // encrypted.
    key->setValue(QStringLiteral("Password"),
                  SavePassword && !Password.isEmpty() ? EncryptPassword(Password) : QString());
    key->setValue(QStringLiteral("UseUnicode"), TextToBool(UseUnicode, false));
}

void TLogonOption::LoadFromIni(const QString& file, const QString& section) {
    TIniFile ini(FullPath(file));
    SavePassword = ini.ReadBool(section, QStringLiteral("SavePassword"), false);
    PasswordEncrypted = ini.ReadBool(section, QStringLiteral("PasswordEncrypted"), false);
    Password = ini.ReadString(section, QStringLiteral("Password"), QString());
    if (PasswordEncrypted && !Password.isEmpty()) Password = DecryptPassword(Password);
    // This path always produces "True" or "False"; a missing key reads as False.
    UseUnicode = BoolText(ini.ReadBool(section, QStringLiteral("UseUnicode"), false));
}

void TLogonOption::SaveToIni(const QString& file, const QString& section) {
    // A file that holds a logon is its owner's alone, before the password goes in.
    KeepFileToOwner(file);
    TIniFile ini(file);
    ini.WriteBool(section, QStringLiteral("SavePassword"), SavePassword);
    ini.WriteBool(section, QStringLiteral("PasswordEncrypted"), true);
    // Unlike SaveToRegistry, the INI save writes the password whether or not SavePassword is set.
    ini.WriteString(section, QStringLiteral("Password"),
                    Password.isEmpty() ? QString() : EncryptPassword(Password));
    ini.WriteBool(section, QStringLiteral("UseUnicode"), TextToBool(UseUnicode, false));
}

QString TLogonOption::Describe() const {
    // At this level UseSSH is always reported as 0; TDBLogonOption reports its own value.
    return QStringLiteral("DBType: ") + GetKind() + QStringLiteral(", UseSSH: 0, UseUnicode: ") +
           UseUnicode;
}

void TLogonOption::AssignFromConnection(TUniConnection* connection) {
    Password = connection->Password;
    // UseUnicode takes the connection's option text as it stands, without turning it into True or
    // False.
    UseUnicode = connection->SpecificOptions.Value(QStringLiteral("UseUnicode"));
}

void TLogonOption::AssignToConnection(TUniConnection* connection) {
    connection->Password = Password;
    connection->SpecificOptions.SetValue(QStringLiteral("UseUnicode"), UseUnicode);
}

QString TLogonOption::GetEntryName(TUniConnection* connection) const {
    // The base names an entry by the connection's description; TServerDBLogonOption builds its own
    // name from its fields.
    return ConnectionDescription(connection);
}

QString TLogonOption::FillPassword(const QStringList& params) {
    // Does nothing and returns empty when a password is already set or the kind names no
    // environment variable; this check also comes before the file arguments.
    if (!Password.isEmpty() || PasswordVariable().isEmpty()) return QString();
    // 1. A file named in the arguments: its first line, without the line end.
    const QString fileParam = PasswordParamPrefix() + QStringLiteral("password_file");
    // The kind-prefixed argument takes priority over the plain password_file argument.
    QString file = ValueOfName(params, fileParam).trimmed();
    QString named = fileParam;
    if (file.isEmpty()) {
        file = ValueOfName(params, QStringLiteral("password_file")).trimmed();
        named = QStringLiteral("password_file");
    }
    if (!file.isEmpty()) {
        QFile in(file);
        // A named file that cannot be opened raises, instead of falling through to the other
        // sources.
        if (!in.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot read the password file \"") + file +
                            QStringLiteral("\" (") + named + QStringLiteral("): ") +
                            in.errorString());
        QByteArray line = in.readLine();
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        Password = QString::fromUtf8(line);
        return QStringLiteral("the password file ") + file;
    }
    // 2. The environment.
    const QString variable = PasswordVariable();
    // The variable name is converted as Latin-1. A variable that is set but empty falls through to
    // the kind's file.
    if (qEnvironmentVariableIsSet(variable.toLatin1().constData())) {
        Password = qEnvironmentVariable(variable.toLatin1().constData());
        if (!Password.isEmpty()) return QStringLiteral("the environment variable ") + variable;
    }
    // 3. The kind's own password file.
    Password = PasswordFromKindFile();
    // The returned text names the source that was used; empty means that no password was found.
    return Password.isEmpty() ? QString() : QStringLiteral("the kind's password file");
}

// --- TDBLogonOption ---

TDBLogonOption::TDBLogonOption() : FSSHOption(std::make_unique<TSSHConnectionOption>()) {}
TDBLogonOption::~TDBLogonOption() = default;

void TDBLogonOption::LoadFromRegistry(const QString& entry) {
    // The base load reads the password part of the same entry; this level opens the entry again
    // for its own keys.
    TLogonOption::LoadFromRegistry(entry);
    TLogonEntryKey key(GetRegistryListKey(), entry);
    UseSSH = key.Bool(QStringLiteral("UseSSH"));
    // SSH values are read only when UseSSH is stored; otherwise FSSHOption keeps the values it
    // already held.
    if (UseSSH) {
        TSSHConnectionOption& ssh = *FSSHOption;
        ssh.SSHHost = key.Text(QStringLiteral("SSHHost"));
        // SSHPort is 22 when the key is absent.
        ssh.SSHPort = key->value(QStringLiteral("SSHPort"), 22).toInt();
        ssh.SSHUserName = key.Text(QStringLiteral("SSHUserName"));
        ssh.SSHSavePassword = key.Bool(QStringLiteral("SSHSavePassword"));
        ssh.SSHPasswordEncrypted = key.Bool(QStringLiteral("SSHPasswordEncrypted"));
        ssh.SSHPassword = key.Text(QStringLiteral("SSHPassword"));
        if (ssh.SSHPasswordEncrypted && !ssh.SSHPassword.isEmpty())
            ssh.SSHPassword = DecryptPassword(ssh.SSHPassword);
        ssh.SSHKeyFile = key.Text(QStringLiteral("SSHKeyFile"));
    }
    // Username is read at this level, and TServerDBLogonOption reads the same key again.
    Username = key.Text(QStringLiteral("Username"));
}

void TDBLogonOption::SaveToRegistry(const QString& entry) {
    TLogonOption::SaveToRegistry(entry);
    TLogonEntryKey key(GetRegistryListKey(), entry);
    key->setValue(QStringLiteral("UseSSH"), UseSSH);
    // With UseSSH off no SSH keys are written, and any SSH keys already in the entry stay as they
    // were.
    if (UseSSH) {
        const TSSHConnectionOption& ssh = *FSSHOption;
        key->setValue(QStringLiteral("SSHHost"), ssh.SSHHost);
        key->setValue(QStringLiteral("SSHPort"), ssh.SSHPort);
        key->setValue(QStringLiteral("SSHUserName"), ssh.SSHUserName);
        key->setValue(QStringLiteral("SSHSavePassword"), ssh.SSHSavePassword);
        key->setValue(QStringLiteral("SSHPasswordEncrypted"), true);
        key->setValue(QStringLiteral("SSHPassword"),
                      ssh.SSHSavePassword && !ssh.SSHPassword.isEmpty()
                          ? EncryptPassword(ssh.SSHPassword)
                          : QString());
        key->setValue(QStringLiteral("SSHKeyFile"), ssh.SSHKeyFile);
    }
    key->setValue(QStringLiteral("Username"), Username);
}

void TDBLogonOption::LoadFromIni(const QString& file, const QString& section) {
    TLogonOption::LoadFromIni(file, section);
    TIniFile ini(FullPath(file));
    UseSSH = ini.ReadBool(section, QStringLiteral("UseSSH"), false);
    if (UseSSH) {
        TSSHConnectionOption& ssh = *FSSHOption;
        ssh.SSHHost = ini.ReadString(section, QStringLiteral("SSHHost"), QString());
        ssh.SSHPort = ini.ReadInteger(section, QStringLiteral("SSHPort"), 22);
        ssh.SSHUserName = ini.ReadString(section, QStringLiteral("SSHUserName"), QString());
        ssh.SSHSavePassword = ini.ReadBool(section, QStringLiteral("SSHSavePassword"), false);
        ssh.SSHPasswordEncrypted =
            ini.ReadBool(section, QStringLiteral("SSHPasswordEncrypted"), false);
        ssh.SSHPassword = ini.ReadString(section, QStringLiteral("SSHPassword"), QString());
        if (ssh.SSHPasswordEncrypted && !ssh.SSHPassword.isEmpty())
            ssh.SSHPassword = DecryptPassword(ssh.SSHPassword);
        ssh.SSHKeyFile = ini.ReadString(section, QStringLiteral("SSHKeyFile"), QString());
    }
    Username = ini.ReadString(section, QStringLiteral("Username"), QString());
}

void TDBLogonOption::SaveToIni(const QString& file, const QString& section) {
    TLogonOption::SaveToIni(file, section);
    TIniFile ini(file);
    ini.WriteBool(section, QStringLiteral("UseSSH"), UseSSH);
    // DBType is written only to the INI section, not to the settings store.
    ini.WriteString(section, QStringLiteral("DBType"), GetDBType());
    if (UseSSH) {
        const TSSHConnectionOption& ssh = *FSSHOption;
        ini.WriteString(section, QStringLiteral("SSHHost"), ssh.SSHHost);
        ini.WriteInteger(section, QStringLiteral("SSHPort"), ssh.SSHPort);
        ini.WriteString(section, QStringLiteral("SSHUserName"), ssh.SSHUserName);
        ini.WriteBool(section, QStringLiteral("SSHSavePassword"), ssh.SSHSavePassword);
        ini.WriteBool(section, QStringLiteral("SSHPasswordEncrypted"), true);
        ini.WriteString(section, QStringLiteral("SSHPassword"),
                        ssh.SSHSavePassword && !ssh.SSHPassword.isEmpty()
                            ? EncryptPassword(ssh.SSHPassword)
                            : QString());
        ini.WriteString(section, QStringLiteral("SSHKeyFile"), ssh.SSHKeyFile);
    }
    ini.WriteString(section, QStringLiteral("Username"), Username);
}

QString TDBLogonOption::Describe() const {
    return QStringLiteral("DBType: ") + GetKind() + QStringLiteral(", UseSSH: ") +
           (UseSSH ? QStringLiteral("-1") : QStringLiteral("0")) +
           QStringLiteral(", UseUnicode: ") + UseUnicode;
}

void TDBLogonOption::AssignFrom(TUniConnection* connection, TSSHConnection* ssh) {
    // UseSSH follows whether the tunnel is connected, but the tunnel's settings are copied
    // whenever a tunnel object is passed.
    UseSSH = ssh && ssh->Connected();
    if (ssh) {
        FSSHOption->SSHHost = ssh->Host;
        FSSHOption->SSHPort = ssh->Port;
        FSSHOption->SSHUserName = ssh->UserName;
        FSSHOption->SSHPassword = ssh->Password;
        FSSHOption->SSHKeyFile = ssh->KeyName;
    }
    // The connection's values are copied after the SSH part.
    AssignFromConnection(connection);
}

void TDBLogonOption::AssignTo(TUniConnection* connection, TSSHConnection* ssh) {
    if (ssh) {
        ssh->Host = FSSHOption->SSHHost;
        ssh->Port = FSSHOption->SSHPort;
        ssh->UserName = FSSHOption->SSHUserName;
        ssh->Password = FSSHOption->SSHPassword;
        // A key file authenticates by public key (the password is then its passphrase).
        ssh->KeyName = FSSHOption->SSHKeyFile;
        ssh->AuthenticationKind = FSSHOption->SSHKeyFile.isEmpty() ? QStringLiteral("Password")
                                                                   : QStringLiteral("PublicKey");
    }
    AssignToConnection(connection);
}

// --- TServerDBLogonOption ---

void TServerDBLogonOption::LoadFromRegistry(const QString& entry) {
    TDBLogonOption::LoadFromRegistry(entry);
    TLogonEntryKey key(GetRegistryListKey(), entry);
    Hostname = key.Text(QStringLiteral("Hostname"));
    Port = key.Text(QStringLiteral("Port"));
    Username = key.Text(QStringLiteral("Username"));
    Database = key.Text(QStringLiteral("Database"));
}

void TServerDBLogonOption::SaveToRegistry(const QString& entry) {
    TDBLogonOption::SaveToRegistry(entry);
    TLogonEntryKey key(GetRegistryListKey(), entry);
    key->setValue(QStringLiteral("Hostname"), Hostname);
    key->setValue(QStringLiteral("Port"), Port);
    key->setValue(QStringLiteral("Username"), Username);
    key->setValue(QStringLiteral("Database"), Database);
}

void TServerDBLogonOption::LoadFromIni(const QString& file, const QString& section) {
    TDBLogonOption::LoadFromIni(file, section);
    TIniFile ini(FullPath(file));
    Hostname = ini.ReadString(section, QStringLiteral("Hostname"), QString());
    // A missing Port takes IniDefaultPort.
    Port = ini.ReadString(section, QStringLiteral("Port"), IniDefaultPort());
    Username = ini.ReadString(section, QStringLiteral("Username"), QString());
    Database = ini.ReadString(section, QStringLiteral("Database"), QString());
}

void TServerDBLogonOption::SaveToIni(const QString& file, const QString& section) {
    TDBLogonOption::SaveToIni(file, section);
    TIniFile ini(file);
    ini.WriteString(section, QStringLiteral("Hostname"), Hostname);
    ini.WriteString(section, QStringLiteral("Port"), Port);
    ini.WriteString(section, QStringLiteral("Username"), Username);
    ini.WriteString(section, QStringLiteral("Database"), Database);
}

void TServerDBLogonOption::AssignToConnection(TUniConnection* connection) {
    int port = 0;
    // An empty or blank port becomes 0. Any other text must parse as an integer; otherwise the
    // error is raised before any connection field is set.
    if (!Port.trimmed().isEmpty()) {
        bool ok = false;
        port = Port.trimmed().toInt(&ok);
        // Example: "54a" raises "'54a' is not a valid integer value"; the message shows Port
        // untrimmed.
        if (!ok) throw Exception(u'\'' + Port + QStringLiteral("' is not a valid integer value"));
    }
    connection->Server = Hostname;
    connection->Port = port;
    connection->Database = Database;
    connection->Username = Username;
    // The base sets the password and UseUnicode after the server fields.
    TLogonOption::AssignToConnection(connection);
}

QString TServerDBLogonOption::GetEntryName(TUniConnection* connection) const {
    (void)connection;
    // Example: user "u", host "h", port "7" and database "d" give "u@h:7:d"; the connection is not
    // consulted.
    return Username + u'@' + Hostname + u':' + Port + u':' + Database;
}
