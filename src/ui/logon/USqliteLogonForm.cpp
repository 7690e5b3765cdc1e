/*
 * Builds the SQLite logon dialog: a database file edit with a browse button in one grid row, on
 * the shared frame of TDBLogonDlg. ShowOption and ReadOption copy the file name between the edit
 * and a TSqliteDBLogonOption, and ValidateInput requires only that name. The constructor calls
 * FinishLayout last, once the row is in place.
 */
#include "ui/logon/USqliteLogonForm.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "db/sqlite/USqliteDBLogonOption.h"

TSqliteLogonForm::TSqliteLogonForm(QWidget* parent) : TDBLogonDlg(parent) {
    setObjectName(QStringLiteral("SqliteLogonForm"));
    FDatabase = NewEdit(QStringLiteral("edtDatabase"));
    // Forty average characters, wider than the thirty NewEdit gives, to fit file paths.
    FDatabase->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    FDatabase->setPlaceholderText(QStringLiteral("created when it does not exist"));
    auto* browse = new QToolButton(this);
    browse->setText(QStringLiteral("..."));
    browse->setObjectName(QStringLiteral("btnBrowseDatabase"));
    browse->setAccessibleName(QStringLiteral("Choose the database file"));
    connect(browse, &QToolButton::clicked, this, [this] {
        // A new name is fine: the file is created on connecting.
        const QString file = QFileDialog::getSaveFileName(
            this, QStringLiteral("SQLite Database File"), FDatabase->text(),
            QStringLiteral("SQLite Database (*.db *.sqlite *.sqlite3);;All Files (*)"), nullptr,
            QFileDialog::DontConfirmOverwrite);
        if (!file.isEmpty()) FDatabase->setText(file);
    });
    // One holder widget puts the edit and the button together in the grid's field column.
    auto* line = new QWidget(this);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(FDatabase, 1);
    row->addWidget(browse);
    AddRow(QStringLiteral("Database &File"), line);
    // The label names the edit, not the row's holder.
    if (auto* label =
            qobject_cast<QLabel*>(Fields()->itemAtPosition(Fields()->rowCount() - 1, 0)->widget()))
        label->setBuddy(FDatabase);
    FinishLayout();
}

void TSqliteLogonForm::ShowOption() {
    // Options of another type leave the edit as it is.
    if (auto* option = dynamic_cast<TSqliteDBLogonOption*>(FDBLogonOption))
        FDatabase->setText(option->Database);
}

void TSqliteLogonForm::ReadOption() {
    if (auto* option = dynamic_cast<TSqliteDBLogonOption*>(FDBLogonOption))
        option->Database = FDatabase->text().trimmed();
}

std::pair<QString, QWidget*> TSqliteLogonForm::ValidateInput() {
    // Spaces alone count as empty, matching the trim done by ReadOption.
    if (FDatabase->text().trimmed().isEmpty())
        return {QStringLiteral("Please input Database File."), FDatabase};
    return {};
}
