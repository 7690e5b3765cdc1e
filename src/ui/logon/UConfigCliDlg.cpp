/*
 * Edits and records the folder of the CLI driver. Execute fills the field from the recorded folder
 * and runs the dialog; OK goes to Accept, which checks the trimmed text and records it before
 * closing. The browse button only fills the field; nothing is recorded until OK.
 */
#include "ui/logon/UConfigCliDlg.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "db/db2/UDB2UniProvider.h"
#include "ui/common/UErrorReport.h"
#include "ui/common/UMessageService.h"

TConfigCliDlg::TConfigCliDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ConfigCliDlg"));
    setWindowTitle(QStringLiteral("Configure DB2 CLI Driver"));
    auto* main = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("DB2 CLI Driver &Folder"), this);
    main->addWidget(label);
    auto* row = new QHBoxLayout();
    FFolder = new QLineEdit(this);
    FFolder->setObjectName(QStringLiteral("edtCliDriverFolder"));
    FFolder->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    label->setBuddy(FFolder);
    row->addWidget(FFolder, 1);
    auto* browse = new QToolButton(this);
    browse->setText(QStringLiteral("..."));
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setAccessibleName(QStringLiteral("Choose the DB2 CLI driver folder"));
    connect(browse, &QToolButton::clicked, this, [this] {
        // The chooser starts at the folder now typed; cancelling it returns an empty string, which
        // leaves the field unchanged.
        const QString folder = QFileDialog::getExistingDirectory(
            this, QStringLiteral("DB2 CLI Driver Folder"), FFolder->text());
        if (!folder.isEmpty()) FFolder->setText(folder);
    });
    row->addWidget(browse);
    main->addLayout(row);
    auto* hint = new QLabel(
        QStringLiteral("Tavrine2 loads the DB2 driver library lib/libdb2o.so from this folder."),
        this);
    hint->setWordWrap(true);
    main->addWidget(hint);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    main->addWidget(buttons);
}

bool TConfigCliDlg::Execute() {
    // The field is filled before exec, so the dialog always opens on the folder recorded at that
    // moment.
    Guarded([&] { FFolder->setText(TDB2UniProvider::CliDriverFolder()); });
    // True only when Accept reached accept(); Cancel and closing give false.
    return exec() == QDialog::Accepted;
}

void TConfigCliDlg::Accept() {
    const QString folder = FFolder->text().trimmed();
    // A blank or all-space entry keeps the dialog open and puts focus back on the field.
    if (folder.isEmpty()) {
        Messages().Show(QStringLiteral("Please enter DB2 CLI driver folder."));
        FFolder->setFocus();
        return;
    }
    Guarded([&] {
        // If recording throws, accept() below is not reached, so the dialog stays open with the
        // entry still in it.
        TDB2UniProvider::SetCliDriverFolder(folder);
        accept();
    });
}
