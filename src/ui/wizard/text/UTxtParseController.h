#pragma once

#include "ui/wizard/frame/UDataConvertController.h"

class TTxtParseOptions;
class TTxtParseView;

// The parse settings of a text source: the parse controls and the parse options.
class TTxtParseController : public TDataConvertController {
public:
    TTxtParseOptions* ParseOptions() const;
    TTxtParseView* ParseView() const;
    // A file was chosen: the page shows it with detected settings, which go into the
    // options; then the change is notified.
    void SetFileName(const QString& name);

protected:
    void SaveControls() override;
    // The file (reset and detection), then the session's settings over the detected ones.
    void LoadControls() override;
    TDataConvertView* CreateView() override;
};
