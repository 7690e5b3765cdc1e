#pragma once

#include "ui/logon/UDBLogonDlg.h"

class QLineEdit;

// The SQLite logon dialog: the database file (created when missing).
class TSqliteLogonForm : public TDBLogonDlg {
    Q_OBJECT
public:
    explicit TSqliteLogonForm(QWidget* parent = nullptr);

protected:
    QString Kind() const override { return QStringLiteral("Sqlite"); }
    void ShowOption() override;
    void ReadOption() override;
    std::pair<QString, QWidget*> ValidateInput() override;

private:
    QLineEdit* FDatabase = nullptr;
};
