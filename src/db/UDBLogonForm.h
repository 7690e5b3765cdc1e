#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "base/UObject.h"

class TDBLogonOption;
class TSSHConnection;
class TUniConnection;

enum TFormUseMode { fumConfig, fumSingleLogon, fumMultiLogon, fumSwitchLogon };

// The logon dialog of a kind, seen from the core: the GUI derives its dialogs from this
// (and from its widget class) and registers them by name ("U" + kind + "LogonForm.T" +
// kind + "LogonForm"). What is not layout lives here so that it runs and is tested
// without widgets.
class TDBLogonForm : public TObject {
public:
    ~TDBLogonForm() override = default;

    virtual void SetFormUseMode(TFormUseMode mode) { FFormUseMode = mode; }
    TFormUseMode FormUseMode() const { return FFormUseMode; }
    // Setting the connection refreshes the dialog from the recent logons.
    virtual void SetConnection(TUniConnection* connection) { FConnection = connection; }
    TUniConnection* Connection() const { return FConnection; }
    virtual void SetSSHConnection(TSSHConnection* ssh) { FSSHConnection = ssh; }
    TSSHConnection* SSHConnection() const { return FSSHConnection; }
    virtual void SetDBLogonOption(TDBLogonOption* option) { FDBLogonOption = option; }
    TDBLogonOption* DBLogonOption() const { return FDBLogonOption; }

    // Shows the dialog modally; true when it closed with the connection open.
    virtual bool ShowModal() = 0;

    // Opens the tunnel to the connection's port and points the connection at its local end.
    static void OpenTunnelFor(TUniConnection* connection, TSSHConnection* ssh);
    // Opens the connection for the options (through the tunnel when UseSSH).
    static bool DoConnect(TDBLogonOption* option, TUniConnection* connection, TSSHConnection* ssh);
    // After a successful connect: remembers the logon under its entry name, records it as
    // the last one of the role ("", "Source" or "Dest") and logs the options' description.
    static QString RememberLogon(TDBLogonOption* option, TUniConnection* connection,
                                 const QString& role);

protected:
    TFormUseMode FFormUseMode = fumSingleLogon;
    TUniConnection* FConnection = nullptr;
    TSSHConnection* FSSHConnection = nullptr;
    TDBLogonOption* FDBLogonOption = nullptr;
};

// The recent logons of a list key, for the "Recent Databases" box: the entries, and the
// one to select (the last one of the role, else the first; empty when there are none).
struct TRecentLogons {
    QStringList Entries;
    QString Selected;
    static TRecentLogons Read(const QString& listKey, const QString& role);
    static void SetLast(const QString& listKey, const QString& role, const QString& entry);
};
