/*
 * Builds the tab rename dialog: a plain-text label with the current caption, an edit for the new
 * caption, and OK/Cancel. Execute fills both fields from the caption passed in, runs the dialog
 * modally, and returns the edited text only on OK.
 */
#include "ui/common/UTabRenameDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTabRenameDlg::TTabRenameDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TabRenameDlg"));
    setWindowTitle(QStringLiteral("Rename Tab Name"));
    auto* main = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    FCurrent = new QLabel(this);
    FCurrent->setObjectName(QStringLiteral("lblCurrentName"));
    // Plain text, so a caption that looks like markup is shown as typed.
    FCurrent->setTextFormat(Qt::PlainText);
    form->addRow(QStringLiteral("Current Tab name: "), FCurrent);
    FNewName = new QLineEdit(this);
    FNewName->setObjectName(QStringLiteral("edtNewName"));
    // The edit is kept wide enough for about 36 average characters.
    FNewName->setMinimumWidth(fontMetrics().averageCharWidth() * 36);
    auto* label = new QLabel(QStringLiteral("&New Tab name: "), this);
    // The buddy gives the "&New" mnemonic its target: Alt+N moves focus to the edit.
    label->setBuddy(FNewName);
    form->addRow(label, FNewName);
    main->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    main->addWidget(buttons);
}

// newName is written only when the dialog is accepted. On cancel it keeps whatever the caller
// passed in.
bool TTabRenameDlg::Execute(const QString& current, QString& newName) {
    FCurrent->setText(current);
    FNewName->setText(current);
    // The edit starts with the current caption fully selected, so typing replaces the caption and
    // pressing OK at once keeps it.
    FNewName->selectAll();
    FNewName->setFocus();
    if (exec() != QDialog::Accepted) return false;
    newName = FNewName->text();
    return true;
}
