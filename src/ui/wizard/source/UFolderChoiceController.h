#pragma once

#include "ui/wizard/frame/UDataConvertController.h"

class TFolderChoiceOptions;
class TFolderChoiceView;

// The folder choice of a folder import: folder, filter, recursion, the file name as a
// column, moving imported files.
class TFolderChoiceController : public TDataConvertController {
public:
    TFolderChoiceOptions* ChoiceOptions() const;
    TFolderChoiceView* ChoiceView() const;

protected:
    void SaveControls() override;
    void LoadControls() override;
    TDataConvertView* CreateView() override;
};
