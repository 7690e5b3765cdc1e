#pragma once

#include <QString>

class TDB2DBLogonOption;

// What the DB2 logon dialog holds; ValidateInput checks it the way the dialog does.
struct TDB2LogonInput {
    QString Protocol = QStringLiteral("TCPIP");
    QString Hostname = QStringLiteral("127.0.0.1");
    QString Port = QStringLiteral("50000");
    QString Database = QStringLiteral("sample");
    QString Username;
    QString Password;
    bool UseUnicode = true;
    bool SavePassword = false;

    // The first failure: its message and the name of the control to focus; empty when the
    // input is complete.
    struct TProblem {
        QString Message;
        QString Control;
        bool IsEmpty() const { return Message.isEmpty(); }
    };
    TProblem ValidateInput() const;
    // Copies between the dialog's values and the options (texts trimmed, "True"/"False").
    void ReadInto(TDB2DBLogonOption* option) const;
    void ShowFrom(const TDB2DBLogonOption* option);
};
