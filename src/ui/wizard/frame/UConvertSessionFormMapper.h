#pragma once

#include <vector>

#include "base/UObject.h"

class TDataConvertController;

// The controllers of a wizard's pages, moved together between the session and the pages.
class TConvertSessionFormMapper : public TObject {
public:
    // Not owned.
    void AddController(TDataConvertController* controller);
    const std::vector<TDataConvertController*>& Controllers() const { return FControllers; }

    // Each controller fills its page from the session.
    void ModelToViews();
    // Each controller writes its page into the session.
    void ViewsToModel();
    // Each controller in order; false at the first that refuses (it showed why).
    bool ValidateAll();

private:
    std::vector<TDataConvertController*> FControllers;
};
