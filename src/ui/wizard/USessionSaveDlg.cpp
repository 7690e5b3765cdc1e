/*
 * Asks for the file a session is saved to. The constructor builds a title, a file edit filled in
 * from the session, and three buttons. OK and the batch button both go through Confirm, which
 * checks the name with the session manager and accepts only when the check passes. Execute runs
 * the dialog modally and copies the checked choice out only when the dialog is accepted.
 */
#include "ui/wizard/USessionSaveDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/UStrUtils.h"
#include "session/UConvertMiscOptions.h"
#include "session/UConvertSession.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/common/UMessageService.h"

TSessionSaveDlg::TSessionSaveDlg(TTaskSession* session, QWidget* parent)
    : QDialog(parent), FSession(session) {
    setObjectName(QStringLiteral("SessionSaveDlg"));
    setWindowTitle(QStringLiteral("Save Session"));
    auto* main = new QVBoxLayout(this);
    // Each CRLF in the title becomes two spaces, and word wrap still breaks a long title.
    auto* title =
        new QLabel(QStringLiteral("Save Session (") +
                       QString(session->GetTitle()).replace(CRLF, QStringLiteral("  ")) + u')',
                   this);
    title->setObjectName(QStringLiteral("lblSessionTitle"));
    title->setWordWrap(true);
    main->addWidget(title);

    auto* row = new QHBoxLayout();
    auto* label = new QLabel(QStringLiteral("Session &File"), this);
    FFile = new TFileNameEdit(TFileNameEdit::fmSaveFile, this);
    FFile->setObjectName(QStringLiteral("edtSessionFile"));
    FFile->SetDialogTitle(QStringLiteral("Save Session"));
    FFile->SetFilter(session->FileFilter);
    FFile->SetDefaultExt(session->FileExt);
    FFile->setText(session->FileName);
    // Sized to about sixty average characters of the dialog's font.
    FFile->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    label->setBuddy(FFile);
    row->addWidget(label);
    row->addWidget(FFile, 1);
    main->addLayout(row);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* batch = new QPushButton(QStringLiteral("Save && Make &Batch File"), this);
    batch->setObjectName(QStringLiteral("btnSaveAndMakeBatchFile"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(batch);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { Confirm(false); });
    connect(batch, &QPushButton::clicked, this, [this] { Confirm(true); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSessionSaveDlg::Confirm(bool makeBatchFile) {
    QString error;
    auto* convert = dynamic_cast<TConvertSession*>(FSession);
    // Only a convert session has a log file. The name check receives it, and gets an empty string
    // for any other session.
    const QString logFile = convert ? convert->GetMiscOptions()->LogFile : QString();
    const QString path =
        TSessionManager::CheckSessionFileName(FFile->text(), FSession->FileExt, &error, logFile);
    // An empty path means the check failed and put its reason in error. The dialog stays open with
    // focus back on the file edit.
    if (path.isEmpty()) {
        Messages().Show(error);
        FFile->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The stored path is the one CheckSessionFileName returned, not the raw text of the edit.
    FChoice.Path = path;
    FChoice.MakeBatchFile = makeBatchFile;
    accept();
}

bool TSessionSaveDlg::Execute(TSessionManager::TSaveChoice& choice) {
    // Cancel, the close button or Escape leave the caller's choice untouched.
    if (exec() != QDialog::Accepted) return false;
    choice = FChoice;
    return true;
}
