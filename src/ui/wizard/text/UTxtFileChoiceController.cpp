/*
 * Links a text source's file-name option to the file-choice view. CreateView builds the view from
 * the package, whose type is checked by name. SaveControls copies the edit's trimmed text into the
 * options, LoadControls puts it back without messages, and SetFileName sets a name with the view's
 * events off.
 */
#include "ui/wizard/text/UTxtFileChoiceController.h"

#include "text/UTxtFileChoiceOptions.h"
#include "ui/wizard/text/UTxtFileChoiceUIPackage.h"
#include "ui/wizard/text/UTxtFileChoiceView.h"

// The dynamic_cast yields null when the options are of another type, and SaveControls and
// LoadControls then do nothing.
TTxtFileChoiceOptions* TTxtFileChoiceController::FileChoiceOptions() const {
    return dynamic_cast<TTxtFileChoiceOptions*>(FOptions);
}

TTxtFileChoiceView* TTxtFileChoiceController::FileChoiceView() const {
    // The static_cast relies on View() being the view made by CreateView.
    return static_cast<TTxtFileChoiceView*>(View());
}

TDataConvertView* TTxtFileChoiceController::CreateView() {
    return new TTxtFileChoiceView(
        CastPackage<TTxtFileChoiceUIPackage>(FPackage, "TTxtFileChoiceUIPackage"));
}

void TTxtFileChoiceController::SaveControls() {
    if (TTxtFileChoiceOptions* options = FileChoiceOptions())
        options->FileName = FileChoiceView()->FileName();
}

void TTxtFileChoiceController::LoadControls() {
    // A file that is not there any more is told by the wizard that loads the session.
    if (TTxtFileChoiceOptions* options = FileChoiceOptions())
        FileChoiceView()->SetFileName(options->FileName, false);
}

void TTxtFileChoiceController::SetFileName(const QString& name) {
    // While `off` lives the view's watched events stay quiet, so no change event is raised.
    // CheckFile still runs with tell on, so a missing or empty file is still reported.
    TViewEventsOff off(View());
    FileChoiceView()->SetFileName(name);
}
