#pragma once

#include "UDataConvertController.h"

class TSourceController;
class TSourceSetOptions;

// One source: the source kind's controller as its only sub-controller, on the same part
// package. A change re-reads the source's column names and sample rows, which the page's
// sample grid (when it has one) and the other controllers show.
class T1ItemSourceSetController : public TDataConvertController {
public:
    // Takes ownership of the source controller.
    explicit T1ItemSourceSetController(TSourceController* sourceController);
    ~T1ItemSourceSetController() override;

    void SetOptions(TDataConvertModel* options) override;
    TSourceSetOptions* SourceSetOptions() const;
    TSourceController* SourceController() const { return FSource; }

    // The source's names and sample rows into the page's grid.
    void ShowSample();

protected:
    void InitUIForSubControllers() override;
    void LoadControls() override;
    void OptionsChanged() override;

private:
    TSourceController* FSource;
};

// Reads the source's column names and sample rows again; a source that cannot be read
// (no file yet, a missing file) has none.
void RereadSourceInfo(TSourceSetOptions* sourceSet);
