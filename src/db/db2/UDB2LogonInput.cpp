/*
 * Checks and copies the values of the DB2 logon dialog. ValidateInput reports the first missing
 * value together with the control to focus. ReadInto moves the values into a TDB2DBLogonOption,
 * and ShowFrom fills them back from one.
 */
#include "db/db2/UDB2LogonInput.h"

#include "db/db2/UDB2DBLogonOption.h"

TDB2LogonInput::TProblem TDB2LogonInput::ValidateInput() const {
    // Hostname and Port are required only when the protocol text contains "TCP", such as "TCPIP".
    // With "Standard", only the database, user name and password are checked.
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
    // A numeric port is normalised: " 050000" parses to 50000 and is stored as "50000". Text that
    // is not a number is kept as typed, only trimmed.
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
    // The stored port goes through toInt, so an empty or non-numeric stored port shows as "0".
    Port = QString::number(option->Port.trimmed().toInt());
    Database = option->Database;
    Username = option->Username;
    Password = option->Password;
    UseUnicode = TextToBool(option->UseUnicode, false);
    SavePassword = option->SavePassword;
}
