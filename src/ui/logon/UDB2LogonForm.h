#pragma once

#include <memory>

#include "ui/logon/UDBLogonDlg.h"

class QCheckBox;
class TConfigCliDlg;

// The DB2 logon dialog: protocol ("TCPIP" shows host name and port, "Standard" a
// catalogued database), database, user, password, "Use Unicode", "Save Password", the SSH
// tunnel, and the link to "Configure DB2 CLI Driver".
class TDB2LogonForm : public TServerLogonDlg {
    Q_OBJECT
public:
    explicit TDB2LogonForm(QWidget* parent = nullptr);
    ~TDB2LogonForm() override;

protected:
    QString Kind() const override { return QStringLiteral("DB2"); }
    void ShowOption() override;
    void ReadOption() override;
    std::pair<QString, QWidget*> ValidateInput() override;

private:
    void ConfigureCli();

    QCheckBox* FUseUnicode = nullptr;
    std::unique_ptr<TConfigCliDlg> FConfigCli;
};
