/*
 * Logon steps shared by the logon dialogs and TDBLogon, and the settings store of recently used
 * logon entries. An SSH logon first opens the tunnel, then points the connection at the tunnel's
 * local end. A successful logon is saved under its entry name and recorded as the last entry for
 * its list and role, which Read later preselects.
 */
#include "db/UDBLogonForm.h"

#include <QSettings>

#include "base/ULogger.h"
#include "db/ULogonOption.h"
#include "db/USSHConnection.h"
#include "db/odbc/UUniConnection.h"

// Order matters: the destination port must be read from the connection before Port is replaced by
// the tunnel's local port.
void TDBLogonForm::OpenTunnelFor(TUniConnection* connection, TSSHConnection* ssh) {
    ssh->DestPort = connection->Port;
    ssh->OpenTunnel();
    connection->Server = QStringLiteral("127.0.0.1");
    connection->Port = ssh->LocalPort;
}

bool TDBLogonForm::DoConnect(TDBLogonOption* option, TUniConnection* connection,
                             TSSHConnection* ssh) {
    if (option->UseSSH && ssh) OpenTunnelFor(connection, ssh);
    connection->Connect();
    return connection->Connected();
}

QString TDBLogonForm::RememberLogon(TDBLogonOption* option, TUniConnection* connection,
                                    const QString& role) {
    const QString entry = option->GetEntryName(connection);
    option->SaveToRegistry(entry);
    TRecentLogons::SetLast(option->GetRegistryListKey(), role, entry);
    GlobalLog()->Info(option->Describe());
    return entry;
}

TRecentLogons TRecentLogons::Read(const QString& listKey, const QString& role) {
    TRecentLogons result;
    result.Entries = LogonEntries(listKey);
    if (result.Entries.isEmpty()) return result;
    auto settings = OpenLogonListSettings(listKey);
    const QString last =
        settings->value(QStringLiteral("Last") + role + QStringLiteral("Server")).toString();
    // A remembered entry that is no longer listed falls back to the first entry. With no entries
    // at all, Selected stays empty.
    result.Selected = result.Entries.contains(last) ? last : result.Entries.first();
    return result;
}

void TRecentLogons::SetLast(const QString& listKey, const QString& role, const QString& entry) {
    auto settings = OpenLogonListSettings(listKey);
    settings->setValue(QStringLiteral("Last") + role + QStringLiteral("Server"), entry);
}
