/*
 * Builds a small modal dialog with two radio buttons, "File" and "Url", an always hidden "Format"
 * group, and OK and Cancel. Execute resets the choice to "File", runs the dialog and hands back
 * the chosen button's caption.
 */
#include "ui/wizard/source/USelectSourceFileTypeDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TSelectSourceFileTypeDlg::TSelectSourceFileTypeDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SelectSourceFileTypeDlg"));
    setWindowTitle(QStringLiteral("Select Convert Type"));
    auto* main = new QVBoxLayout(this);
    auto* from = new QGroupBox(QStringLiteral("From"), this);
    from->setObjectName(QStringLiteral("rgFrom"));
    auto* fromLayout = new QVBoxLayout(from);
    FFile = new QRadioButton(QStringLiteral("File"), from);
    FFile->setObjectName(QStringLiteral("rbFile"));
    FFile->setChecked(true);
    FUrl = new QRadioButton(QStringLiteral("Url"), from);
    FUrl->setObjectName(QStringLiteral("rbUrl"));
    fromLayout->addWidget(FFile);
    fromLayout->addWidget(FUrl);
    main->addWidget(from);
    auto* format = new QGroupBox(QStringLiteral("Format"), this);
    format->setObjectName(QStringLiteral("rgFormat"));
    // The group is created and named but never shown or filled.
    format->setVisible(false);
    main->addWidget(format);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    // The width is at least 40 average characters of the dialog's font, so the title is not cut.
    setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    resize(minimumSizeHint());
}

bool TSelectSourceFileTypeDlg::Execute(QString& storeType) {
    // Each import starts from a file; a download is chosen for the one import it is for.
    FFile->setChecked(true);
    FFile->setFocus();
    if (exec() != QDialog::Accepted) return false;
    // The caption itself is returned, "Url" or "File", since neither caption carries a "&"
    // mnemonic.
    storeType = FUrl->isChecked() ? FUrl->text() : FFile->text();
    return true;
}
