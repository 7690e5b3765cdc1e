#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

#include "base/UObject.h"

class TSSHConnection;
class TUniConnection;

// The platform's Boolean-from-text conversion: "True"/"False" in any case, or a number
// (not 0 meaning true); anything else gives the default.
bool TextToBool(const QString& text, bool defaultValue = false);

// A logon value of "name=value" command-line parameters: the value of `name`, else of
// `fallbackName`, trimmed; `defaultValue` when both are missing or empty.
QString LogonParamValue(const QStringList& params, const QString& name, const QString& fallbackName,
                        const QString& defaultValue = QString());
// A value in double quotes for a shell command line, the characters that stay special
// inside them escaped.
QString ShellQuotedValue(const QString& value);

// The remembered logons of a kind live in the settings store of organisation "Quorvane",
// one store per list key (each kind has its list), one group per entry. Entry names may hold "\",
// which is written "_$slash$_", and "/" (a database file's path), written "_$fslash$_", because
// both separate groups there; "//" is read as "\" as well.
QString EncodeLogonEntryName(const QString& entry);
QString DecodeLogonEntryName(const QString& name);
// The store of a list key such as "Software\Quorvane\<kind>List" (its last part names it).
std::unique_ptr<QSettings> OpenLogonListSettings(const QString& listKey);
// The entries of a list, decoded, "LastTime" left out.
QStringList LogonEntries(const QString& listKey);

// The group of a stored logon entry, opened for reading or writing (QSettings creates it
// on write). Entries hold enciphered passwords: the store is readable by its owner only
// (later saves replace the file and keep its permissions).
struct TLogonEntryKey {
    TLogonEntryKey(const QString& listKey, const QString& entry);
    ~TLogonEntryKey();
    std::unique_ptr<QSettings> Settings;
    QSettings* operator->() const { return Settings.get(); }
    bool Bool(const QString& name) const { return Settings->value(name, false).toBool(); }
    QString Text(const QString& name) const { return Settings->value(name).toString(); }
};

class TSSHConnectionOption : public TObject {
public:
    QString SSHHost;
    int SSHPort = 22;
    QString SSHUserName;
    bool SSHSavePassword = false;
    QString SSHPassword;
    bool SSHPasswordEncrypted = false;
    // A private key file: public-key authentication, SSHPassword being its passphrase;
    // empty: password authentication.
    QString SSHKeyFile;
};

// What opens a connection of one kind: what the user types or a batch file passes.
class TLogonOption : public TObject {
public:
    ~TLogonOption() override = default;

    QString Password;
    bool SavePassword = false;
    bool PasswordEncrypted = false;
    QString ErrorMessage;
    // A Boolean word, passed unchanged to the connection's "UseUnicode" option.
    QString UseUnicode;

    virtual QString GetRegistryListKey() const;
    virtual bool Validate() { return true; }
    virtual void LoadFromRegistry(const QString& entry);
    virtual void SaveToRegistry(const QString& entry);
    virtual void LoadFromIni(const QString& file, const QString& section);
    virtual void SaveToIni(const QString& file, const QString& section);
    virtual QString GetKind() const { return GetDBType(); }
    virtual void LoadFromCmdParams(const QStringList& params) {}
    virtual QString GetCmdParams() const { return QString(); }
    virtual QString Describe() const;
    virtual void AssignFromConnection(TUniConnection* connection);
    virtual void AssignToConnection(TUniConnection* connection);
    virtual QString GetDBType() const { return QString(); }
    virtual void AssignFrom(TUniConnection* connection, TSSHConnection* ssh) {
        AssignFromConnection(connection);
    }
    virtual void AssignTo(TUniConnection* connection, TSSHConnection* ssh) {
        AssignToConnection(connection);
    }
    virtual void BeforeLogon(TUniConnection* connection) {}
    virtual void AfterLogon(TUniConnection* connection) {}
    virtual QString GetEntryName(TUniConnection* connection) const;

    // Unattended logons without a password in the arguments or the session file find it
    // where no other user of the machine sees it (the process list shows arguments):
    // the kind's names for that, empty for a kind without passwords. The argument prefix
    // ("db2_" for "db2_password_file") and the environment variable
    // ("TAVRINE_DB2_PASSWORD").
    virtual QString PasswordParamPrefix() const { return QString(); }
    virtual QString PasswordVariable() const { return QString(); }
    // A password from the kind's own password file (PostgreSQL's); empty when none fits.
    virtual QString PasswordFromKindFile() const { return QString(); }
    // An empty Password is taken, in this order, from the file that the argument
    // "<prefix>password_file" (else "password_file") names (its first line), from the
    // environment variable, from the kind's password file. Raises an error naming a
    // password file that cannot be read. Answers where the password came from (empty when
    // it was given or is still empty).
    QString FillPassword(const QStringList& params);

protected:
    // The ini file's full path (the name is expanded first).
    static QString FullPath(const QString& file);
};

class TDBLogonOption : public TLogonOption {
public:
    TDBLogonOption();
    ~TDBLogonOption() override;

    bool UseSSH = false;
    QString Username;
    TSSHConnectionOption* SSHOption() const { return FSSHOption.get(); }

    void LoadFromRegistry(const QString& entry) override;
    void SaveToRegistry(const QString& entry) override;
    void LoadFromIni(const QString& file, const QString& section) override;
    void SaveToIni(const QString& file, const QString& section) override;
    QString Describe() const override;
    void AssignFrom(TUniConnection* connection, TSSHConnection* ssh) override;
    void AssignTo(TUniConnection* connection, TSSHConnection* ssh) override;

private:
    std::unique_ptr<TSSHConnectionOption> FSSHOption;
};

// The logon of a database server reached by host and port: the fields and their storage
// that the server kinds share. Registry and INI keys "Hostname", "Port", "Username",
// "Database", in that order; an empty `Port` passes 0 to the connection.
class TServerDBLogonOption : public TDBLogonOption {
public:
    QString Database;
    QString Hostname;
    QString Port;  // an integer as text

    void LoadFromRegistry(const QString& entry) override;
    void SaveToRegistry(const QString& entry) override;
    // A missing "Port" reads as IniDefaultPort().
    void LoadFromIni(const QString& file, const QString& section) override;
    void SaveToIni(const QString& file, const QString& section) override;
    // A `Port` that is not an integer raises "'<port>' is not a valid integer value".
    void AssignToConnection(TUniConnection* connection) override;
    // `Username` "@" `Hostname` ":" `Port` ":" `Database`.
    QString GetEntryName(TUniConnection* connection) const override;

protected:
    virtual QString IniDefaultPort() const = 0;
};
