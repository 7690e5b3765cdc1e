/*
 * Drives the folder page's controls. Edits of the folder, filter or recursion clear the last
 * preview and show a short-lived hint. The Preview button scans the folder and reports a
 * successful scan as a change, while the checkbox and move-to edits report changes directly. The
 * scan result kept in FScanner is shared with validation, which rescans silently when no files are
 * known. Validation checks the folder, then the move-to rule from the options class, and refuses
 * by showing a message and moving focus.
 */
#include "ui/wizard/source/UFolderChoiceView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "session/UFolderChoiceOptions.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/common/UMessageService.h"
#include "ui/wizard/source/UFolderChoiceUIPackage.h"

// The package must already be bound. Every control pointer taken here is used without a null
// check, except FFirst.
TFolderChoiceView::TFolderChoiceView(TFolderChoiceUIPackage* package)
    : FFolder(package->DataFolder()),
      FFilter(package->Filter()),
      FRecursive(package->Recursive()),
      FPreview(package->Preview()),
      FHint(package->PreviewHint()),
      FCount(package->FileCount()),
      FFirst(package->FirstFile()),
      FNameColumn(package->FileNameAsColumn()),
      FWithoutExt(package->WithoutExt()),
      FMoveFiles(package->MoveFiles()),
      FMoveTo(package->MoveToFolder()),
      FHintTimer(new QTimer(this)) {
    FHintTimer->setSingleShot(true);
    // The one-shot timer hides the hint when it expires; a new edit restarts it.
    connect(FHintTimer, &QTimer::timeout, FHint, &QWidget::hide);
    Watch(FFolder, QStringLiteral("Change"), &TFileNameEdit::FileNameChanged,
          [this] { Changed(); });
    Watch(FFilter, QStringLiteral("Change"), &QComboBox::currentTextChanged, [this] { Changed(); });
    Watch(FRecursive, QStringLiteral("Click"), &QCheckBox::toggled, [this] { Changed(); });
    Watch(FPreview, QStringLiteral("Click"), &QPushButton::clicked, [this] { Preview(); });
    // Toggling updates the dependent control's enabled state before the listener is told.
    Watch(FNameColumn, QStringLiteral("Click"), &QCheckBox::toggled, [this] {
        EnableDependents();
        FireChange(FNameColumn);
    });
    Watch(FWithoutExt, QStringLiteral("Click"), &QCheckBox::toggled,
          [this] { FireChange(FWithoutExt); });
    Watch(FMoveFiles, QStringLiteral("Click"), &QCheckBox::toggled, [this] {
        EnableDependents();
        FireChange(FMoveFiles);
    });
    Watch(FMoveTo, QStringLiteral("Change"), &TFileNameEdit::FileNameChanged,
          [this] { FireChange(FMoveTo); });
}

QString TFolderChoiceView::Folder() const {
    return FFolder->text().trimmed();
}

void TFolderChoiceView::EnableDependents() {
    // The without-extension box matters only with the file-name column, and the move-to edit only
    // when files are moved.
    FWithoutExt->setEnabled(FNameColumn->isChecked());
    FMoveTo->setEnabled(FMoveFiles->isChecked());
}

void TFolderChoiceView::ResetPreview() {
    FScanner.Reset();
    FCount->setText(QStringLiteral("Files :"));
    if (FFirst) FFirst->setText(QStringLiteral("First File :"));
}

void TFolderChoiceView::Changed() {
    ResetPreview();
    FHint->setText(QStringLiteral("Click \"Preview\" button to see the chanage"));
    FHint->show();
    FHintTimer->start(HintMs);
}

void TFolderChoiceView::ShowCounts(int count, const QString& firstFile) {
    FCount->setText(QStringLiteral("Files : ") + QString::number(count));
    if (FFirst) FFirst->setText(QStringLiteral("First File : ") + firstFile);
}

void TFolderChoiceView::Preview(bool tell) {
    FHint->hide();
    FHintTimer->stop();
    FScanner.Reset();
    const QString folder = Folder();
    if (!folder.isEmpty()) {
        // A trailing slash is ensured, so "C:/in" becomes "C:/in/" while "C:/in/" stays as it is.
        FScanner.Folder = folder.endsWith(u'/') ? folder : folder + u'/';
        FScanner.Filter = FFilter->currentText();
        FScanner.Recursive = FRecursive->isChecked();
        FScanner.Scan();
    }
    // This runs even for an empty folder, showing whatever counts Reset left in the scanner.
    ShowCounts(FScanner.Count, FScanner.FirstFile);
    if (FScanner.Count > 0) {
        // Only a scan that found files tells the listeners. tell is false for the silent rescan
        // from ValidateView.
        if (tell) FireChange(FPreview);
        return;
    }
    if (tell)
        Messages().Show(QStringLiteral("No ") + FFilter->currentText() +
                        QStringLiteral(" file in this folder."));
}

bool TFolderChoiceView::Refuse(const QString& message, QWidget* control) {
    if (!message.isEmpty()) Messages().Show(message);
    // Focus moves only to an enabled control. An empty message refuses without showing any dialog.
    if (control && control->isEnabled()) control->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFolderChoiceView::ValidateView() {
    if (Folder().isEmpty()) return Refuse(QStringLiteral("Please select data folder."), FFolder);
    using TProblem = TFolderChoiceOptions::TMoveToProblem;
    const QString moveTo = FMoveTo->text().trimmed();
    // Each problem the options class reports maps to one message, and every one of them focuses
    // the move-to edit.
    switch (TFolderChoiceOptions::CheckMoveToFolder(Folder(), FMoveFiles->isChecked(), moveTo)) {
        case TProblem::None:
            break;
        case TProblem::Empty:
            return Refuse(QStringLiteral("Please select Move To Folder."), FMoveTo);
        case TProblem::Missing:
            return Refuse(
                QStringLiteral("The Move To Folder \"") + moveTo + QStringLiteral("\" not exists."),
                FMoveTo);
        case TProblem::SameAsData:
            return Refuse(QStringLiteral("The Move To Folder can not same to Data Folder."),
                          FMoveTo);
        case TProblem::InsideData:
            return Refuse(QStringLiteral("The Move To Folder can not be inside the Data Folder."),
                          FMoveTo);
    }
    // A preview that an edit cleared, or that never ran, is redone without messages. If it still
    // finds no files, validation refuses silently and focuses the folder.
    if (FScanner.Count == 0) Preview(false);
    if (FScanner.Count == 0) return Refuse(QString(), FFolder);
    return true;
}
