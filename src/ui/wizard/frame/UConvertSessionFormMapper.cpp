/*
 * Keeps the wizard's controllers in the order they were added and runs each one's load, save or
 * validate over the whole list.
 */
#include "ui/wizard/frame/UConvertSessionFormMapper.h"

#include "ui/wizard/frame/UDataConvertController.h"

void TConvertSessionFormMapper::AddController(TDataConvertController* controller) {
    // Null controllers are dropped here, so the loops need no null check.
    if (controller) FControllers.push_back(controller);
}

void TConvertSessionFormMapper::ModelToViews() {
    for (TDataConvertController* controller : FControllers) controller->LoadSessionOptions();
}

void TConvertSessionFormMapper::ViewsToModel() {
    for (TDataConvertController* controller : FControllers) controller->SaveSessionOptions();
}

bool TConvertSessionFormMapper::ValidateAll() {
    for (TDataConvertController* controller : FControllers)
        if (!controller->Validate()) return false;
    return true;
}
