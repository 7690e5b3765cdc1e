/*
 * Sets up the PostgreSQL server dialog: defaults 5432 and "postgres", no protocol group, password
 * optional.
 */
#include "ui/logon/UPostgresLogonForm.h"

TPostgresLogonForm::TPostgresLogonForm(QWidget* parent)
    : TServerLogonDlg({QStringLiteral("5432"), QStringLiteral("postgres"), false, false}, parent) {
    setObjectName(QStringLiteral("PostgresLogonForm"));
    FinishLayout();
}
