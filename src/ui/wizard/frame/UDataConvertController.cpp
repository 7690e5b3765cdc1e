/*
 * Runs the controller protocol. InitUI stores the package, creates the owned view and routes the
 * view's change event into ViewChanged, which saves the controls and calls NotifyChange. Loading
 * fills this controller's own controls before its sub-controllers, and saving runs the
 * sub-controllers first. Both log any std::exception with the class name and rethrow it as a fixed
 * Exception. Validate asks the view, then this controller's own check, then each sub-controller in
 * list order.
 */
#include "ui/wizard/frame/UDataConvertController.h"

#include <algorithm>

#include "base/UDataConvertModel.h"
#include "base/UException.h"
#include "base/ULogger.h"
#include "ui/wizard/frame/UDataConvertView.h"

TDataConvertController::TDataConvertController() = default;

TDataConvertController::~TDataConvertController() {
    // The view's handlers refer to this controller.
    if (FView) FView->OnChange = nullptr;
}

void TDataConvertController::InitUI(TPartUIPackage* package) {
    FPackage = package;
    // reset deletes any view left from an earlier InitUI. When CreateView answers null, no change
    // event is wired.
    FView.reset(CreateView());
    if (FView) FView->OnChange = [this](QObject* sender) { ViewChanged(sender); };
    // This runs after this controller's view exists, so sub-controllers are initialised after the
    // parent's view is built.
    InitUIForSubControllers();
}

void TDataConvertController::InitUIForSubControllers() {
    // The base only accepts an empty list. A controller that added sub-controllers must override
    // this to hand them their packages, or InitUI throws.
    if (!FSubControllers.empty())
        throw Exception(
            QStringLiteral("Should inherited InitUIForSubControllers for TDataConvertController"));
}

void TDataConvertController::LoadSessionOptions() {
    try {
        {
            // The guard turns events back on when the block ends, even if LoadControls throws. The
            // sub-controllers therefore load with this view's events enabled again.
            TViewEventsOff off(FView.get());
            LoadControls();
        }
        for (TDataConvertController* sub : FSubControllers) sub->LoadSessionOptions();
    } catch (const std::exception& e) {
        GlobalLog()->Error(QStringLiteral("Class: ") + ClassName() +
                           QStringLiteral(".LoadSessionOptions, ") + QString::fromUtf8(e.what()));
        // The original message reaches only the log; callers see the fixed text.
        throw Exception(QStringLiteral("Can not load session"));
    }
}

void TDataConvertController::SaveSessionOptions() {
    try {
        // Sub-controllers save first, so this controller's SaveControls runs after their options
        // are written.
        for (TDataConvertController* sub : FSubControllers) sub->SaveSessionOptions();
        SaveControls();
    } catch (const std::exception& e) {
        GlobalLog()->Error(QStringLiteral("Class: ") + ClassName() +
                           QStringLiteral(".SaveSessionOptions, ") + QString::fromUtf8(e.what()));
        throw Exception(QStringLiteral("Can not save session"));
    }
}

bool TDataConvertController::Validate() {
    // A null view passes. The first refusal stops all further checks, so later sub-controllers
    // show no messages.
    if (FView && !FView->ValidateView()) return false;
    if (!ValidateController()) return false;
    for (TDataConvertController* sub : FSubControllers)
        if (!sub->Validate()) return false;
    return true;
}

void TDataConvertController::SaveAndNotify() {
    SaveSessionOptions();
    NotifyChange();
}

void TDataConvertController::NotifyChange() {
    // Without a listener, OptionsChanged is skipped as well, so the options are not refreshed.
    if (!OnChange) return;
    OptionsChanged();
    OnChange(this);
}

void TDataConvertController::ViewChanged(QObject*) {
    // Events are off while LoadControls writes the controls, so this runs only for edits made
    // after loading.
    SaveControls();
    NotifyChange();
}

void TDataConvertController::RemoveSubController(TDataConvertController* controller) {
    // The erase-remove idiom drops every entry equal to the pointer. The object stays in FOwned
    // and dies with this controller.
    FSubControllers.erase(std::remove(FSubControllers.begin(), FSubControllers.end(), controller),
                          FSubControllers.end());
}
