#pragma once

#include "ui/wizard/frame/UDataConvertController.h"

class TTxtFileChoiceOptions;
class TTxtFileChoiceView;

// The file choice of a text source: the file edit and the options' file name.
class TTxtFileChoiceController : public TDataConvertController {
public:
    TTxtFileChoiceOptions* FileChoiceOptions() const;
    TTxtFileChoiceView* FileChoiceView() const;
    // Puts the name into the edit (checked there); nothing is notified.
    void SetFileName(const QString& name);

protected:
    void SaveControls() override;
    void LoadControls() override;
    TDataConvertView* CreateView() override;
};
