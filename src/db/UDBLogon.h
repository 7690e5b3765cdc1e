#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/UObject.h"

class TDBLogonForm;
class TDBLogonOption;
class TSSHConnection;
class TUniConnection;
class TUniProvider;

// Logs on to a database of one kind and owns what that takes: the kind's provider, the
// connection, the SSH tunnel, the logon options and (once shown) the logon dialog.
class TDBLogon : public TObject {
public:
    explicit TDBLogon(const QString& kind);
    ~TDBLogon() override;

    const QString& Kind() const { return FKind; }
    TUniConnection* Connection() const { return FConnection.get(); }
    TSSHConnection* SSHConnection() const { return FSSH.get(); }
    TDBLogonOption* GetLogonOption() const { return FOption.get(); }

    // Raises "Can not via ini login database <db>. [At SSH connect: ]<message> (DBType:
    // <kind>)"; the kind is named so that a logon of one kind is never taken for another's.
    // A section without a password takes it from the environment or the kind's password
    // file (TLogonOption::FillPassword).
    bool LogonFromIni(const QString& file, const QString& section);
    // Raises "Can not via cmd login database <db>. <message> (DBType: <kind>)". No tunnel on
    // this path. Without a password argument the password comes from a password file, the
    // environment or the kind's password file (TLogonOption::FillPassword).
    bool LogonFromCmdParams(const QStringList& params);
    // The logon dialog, modal; false when no dialog class of the kind is registered.
    bool ShowLogon();
    void Logoff();
    bool IsConnected() const;
    // Checks the connection with the kind's test query and opens it again when the server
    // ended it. A failure goes to OnShowMessage (a message box in the GUI; logged as an
    // error when none is set).
    bool EnsureConnected();
    QString GetEntryName() const;

    std::function<void(const QString& message)> OnShowMessage;

private:
    QString KindSuffix() const;
    // Logs where the password came from, when it was not given.
    static void NotePasswordSource(const QString& source);

    QString FKind;
    TUniProvider* FProvider = nullptr;
    std::unique_ptr<TUniConnection> FConnection;
    std::unique_ptr<TSSHConnection> FSSH;
    std::unique_ptr<TDBLogonOption> FOption;
    std::unique_ptr<TDBLogonForm> FForm;
};
