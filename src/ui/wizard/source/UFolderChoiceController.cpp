/*
 * Copies the folder-choice options to and from the folder page's view. The view is built from the
 * package cast to the folder package type, and any other package makes CreateView throw. Loading
 * also sets the dependent controls' enabled state and shows the stored file count and first file
 * without rescanning.
 */
#include "ui/wizard/source/UFolderChoiceController.h"

#include <QCheckBox>
#include <QComboBox>

#include "session/UFolderChoiceOptions.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/common/UMessageService.h"
#include "ui/wizard/source/UFolderChoiceUIPackage.h"
#include "ui/wizard/source/UFolderChoiceView.h"

TFolderChoiceOptions* TFolderChoiceController::ChoiceOptions() const {
    return dynamic_cast<TFolderChoiceOptions*>(FOptions);
}

TFolderChoiceView* TFolderChoiceController::ChoiceView() const {
    // The static_cast relies on CreateView always making a TFolderChoiceView. The result is null
    // before InitUI.
    return static_cast<TFolderChoiceView*>(View());
}

TDataConvertView* TFolderChoiceController::CreateView() {
    return new TFolderChoiceView(
        CastPackage<TFolderChoiceUIPackage>(FPackage, "TFolderChoiceUIPackage"));
}

void TFolderChoiceController::SaveControls() {
    TFolderChoiceOptions* options = ChoiceOptions();
    // Nothing is written when FOptions is null or is not a folder-choice model.
    if (!options) return;
    TFolderChoiceView* view = ChoiceView();
    options->DataFolder = view->Folder();
    options->Filter = view->Filter()->currentText();
    options->Recursive = view->Recursive()->isChecked();
    options->ShowFileNameColumn = view->FileNameAsColumn()->isChecked();
    options->FileNameWithoutExt = view->WithoutExt()->isChecked();
    options->MoveFiles = view->MoveFiles()->isChecked();
    // The move-to path is trimmed here; the data folder is already trimmed by Folder().
    options->MoveToFolder = view->MoveToFolder()->text().trimmed();
}

void TFolderChoiceController::LoadControls() {
    TFolderChoiceOptions* options = ChoiceOptions();
    if (!options) return;
    TFolderChoiceView* view = ChoiceView();
    view->DataFolder()->setText(options->DataFolder);
    // A blank or whitespace-only folder makes the page ask for one at once and focuses the folder
    // field.
    if (options->DataFolder.trimmed().isEmpty()) {
        Messages().Show(QStringLiteral("Please select a data folder."));
        view->DataFolder()->setFocus(Qt::OtherFocusReason);
    }
    view->Filter()->setEditText(options->Filter);
    view->Recursive()->setChecked(options->Recursive);
    view->FileNameAsColumn()->setChecked(options->ShowFileNameColumn);
    view->WithoutExt()->setChecked(options->FileNameWithoutExt);
    view->MoveFiles()->setChecked(options->MoveFiles);
    view->MoveToFolder()->setText(options->MoveToFolder);
    // Events are off during loading, so the toggle handlers do not run; the dependent controls
    // must be enabled explicitly.
    view->EnableDependents();
    view->ShowCounts(options->GetItemCount(), options->GetFirstItem());
}
