#pragma once

#include "ui/logon/UDBLogonDlg.h"

// The PostgreSQL logon dialog: host, port, database, user, password (which the server
// may not need), "Save Password" and the SSH tunnel.
class TPostgresLogonForm : public TServerLogonDlg {
    Q_OBJECT
public:
    explicit TPostgresLogonForm(QWidget* parent = nullptr);

protected:
    QString Kind() const override { return QStringLiteral("Postgres"); }
};
