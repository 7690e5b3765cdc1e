#include "UDBLogonForm.h"

#include <QSettings>

#include "ULogger.h"
#include "ULogonOption.h"
#include "USSHConnection.h"
#include "UUniConnection.h"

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
    result.Selected = result.Entries.contains(last) ? last : result.Entries.first();
    return result;
}

void TRecentLogons::SetLast(const QString& listKey, const QString& role, const QString& entry) {
    auto settings = OpenLogonListSettings(listKey);
    settings->setValue(QStringLiteral("Last") + role + QStringLiteral("Server"), entry);
}

TDB2LogonInput::TProblem TDB2LogonInput::ValidateInput() const {
    if (Protocol.contains(QStringLiteral("TCP"))) {
        if (Hostname.trimmed().isEmpty())
            return {QStringLiteral("Please input Hostname."), QStringLiteral("edtHostname")};
        if (Port.trimmed().isEmpty())
            return {QStringLiteral("Please input Port."), QStringLiteral("edtPort")};
    }
    if (Database.trimmed().isEmpty())
        return {QStringLiteral("Please input Database."), QStringLiteral("edtServer")};
    if (Username.trimmed().isEmpty())
        return {QStringLiteral("Please input Username."), QStringLiteral("edtUsername")};
    if (Password.isEmpty())
        return {QStringLiteral("Please input edtPassword."), QStringLiteral("edtPassword")};
    return {};
}

void TDB2LogonInput::ReadInto(TDB2DBLogonOption* option) const {
    option->Protocol = Protocol.trimmed();
    option->Hostname = Hostname.trimmed();
    bool ok = false;
    const int port = Port.trimmed().toInt(&ok);
    option->Port = ok ? QString::number(port) : Port.trimmed();
    option->Database = Database.trimmed();
    option->Username = Username.trimmed();
    option->Password = Password.trimmed();
    option->UseUnicode = UseUnicode ? QStringLiteral("True") : QStringLiteral("False");
    option->SavePassword = SavePassword;
}

void TDB2LogonInput::ShowFrom(const TDB2DBLogonOption* option) {
    Protocol = option->Protocol;
    Hostname = option->Hostname;
    Port = QString::number(option->Port.trimmed().toInt());
    Database = option->Database;
    Username = option->Username;
    Password = option->Password;
    UseUnicode = TextToBool(option->UseUnicode, false);
    SavePassword = option->SavePassword;
}
