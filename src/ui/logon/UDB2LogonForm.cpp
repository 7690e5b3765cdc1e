/*
 * The DB2 logon form adds a Unicode option and a link to the CLI driver settings to the shared
 * server logon form. ShowOption and ReadOption copy values between the widgets and a DB2 logon
 * option through a TDB2LogonInput, and they do nothing for any other option type. ValidateInput
 * checks the DB2 fields first and only then the SSH fields.
 */
#include "ui/logon/UDB2LogonForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "db/ULogonOption.h"
#include "db/db2/UDB2DBLogonOption.h"
#include "db/db2/UDB2LogonInput.h"
#include "ui/logon/UConfigCliDlg.h"

TDB2LogonForm::TDB2LogonForm(QWidget* parent)
    : TServerLogonDlg({QStringLiteral("50000"), QStringLiteral("sample"), true, true}, parent) {
    setObjectName(QStringLiteral("DB2LogonForm"));
    FUseUnicode = new QCheckBox(QStringLiteral("Use Uni&code"), this);
    FUseUnicode->setObjectName(QStringLiteral("chkUseUnicode"));
    FUseUnicode->setChecked(true);
    // Placed in column 1 of a new row at the bottom of the base form's field grid; the option is
    // on by default.
    Fields()->addWidget(FUseUnicode, Fields()->rowCount(), 1);

    auto* link = new QLabel(QStringLiteral("<a href=\"cli\">Configure DB2 CLI Driver</a>"), this);
    link->setObjectName(QStringLiteral("lblConfigCli"));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The href is not read; any activation of the link opens the driver settings.
    connect(link, &QLabel::linkActivated, this, [this] { ConfigureCli(); });
    Extras()->addWidget(link);
    // Called after the extras are added, so the link is part of the finished layout.
    FinishLayout();
}

// Defined here, where the full declaration of TConfigCliDlg is included, so the unique_ptr that
// holds it can delete it.
TDB2LogonForm::~TDB2LogonForm() = default;

void TDB2LogonForm::ConfigureCli() {
    // Created on first use and then reused; the result of Execute is not used by the form.
    if (!FConfigCli) FConfigCli = std::make_unique<TConfigCliDlg>(this);
    FConfigCli->Execute();
}

void TDB2LogonForm::ShowOption() {
    // The cast gives null for an option of another kind, and the form is then left as it is.
    auto* option = dynamic_cast<TDB2DBLogonOption*>(FDBLogonOption);
    if (!option) return;
    TDB2LogonInput input;
    input.ShowFrom(option);
    SetProtocol(input.Protocol);
    FHostname->setText(input.Hostname);
    FPort->setText(input.Port);
    FDatabase->setEditText(input.Database);
    FUsername->setText(input.Username);
    FPassword->setText(input.Password);
    FUseUnicode->setChecked(input.UseUnicode);
    FSavePassword->setChecked(input.SavePassword);
    ShowSSHOption();
}

void TDB2LogonForm::ReadOption() {
    auto* option = dynamic_cast<TDB2DBLogonOption*>(FDBLogonOption);
    if (!option) return;
    TDB2LogonInput input;
    input.Protocol = Protocol();
    input.Hostname = FHostname->text();
    input.Port = FPort->text();
    input.Database = FDatabase->currentText();
    input.Username = FUsername->text();
    input.Password = FPassword->text();
    input.UseUnicode = FUseUnicode->isChecked();
    input.SavePassword = FSavePassword->isChecked();
    input.ReadInto(option);
    ReadSSHOption();
}

std::pair<QString, QWidget*> TDB2LogonForm::ValidateInput() {
    TDB2LogonInput input;
    input.Protocol = Protocol();
    input.Hostname = FHostname->text();
    input.Port = FPort->text();
    input.Database = FDatabase->currentText();
    input.Username = FUsername->text();
    input.Password = FPassword->text();
    const TDB2LogonInput::TProblem problem = input.ValidateInput();
    // The problem names its control by object name; findChild returns null when no child has that
    // name.
    if (!problem.IsEmpty()) return {problem.Message, findChild<QWidget*>(problem.Control)};
    return ValidateSSHInput();
}
