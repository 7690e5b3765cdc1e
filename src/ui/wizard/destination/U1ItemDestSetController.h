#pragma once

#include <functional>

#include "ui/wizard/frame/UDataConvertController.h"

class TDestSetOptions;
class TSourceSetOptions;

// One destination: the destination controller of the destination type as its only
// sub-controller. Its changes are the set's; a change prepares the destination's table
// structure, which the field map reads.
class T1ItemDestSetController : public TDataConvertController {
public:
    // Takes ownership of the destination controller.
    explicit T1ItemDestSetController(TDataConvertController* destController);
    ~T1ItemDestSetController() override;

    void SetOptions(TDataConvertModel* options) override;
    void SetSourceSetOptions(TSourceSetOptions* sourceSet);
    void SourceChanged() override;
    // Shows the written data (the statements' SQL file, or the table's rows).
    void ViewData();

    TDataConvertController* DestController() const { return FDest; }
    TDestSetOptions* DestSetOptions() const;

    // Shows a table's rows (a statement) in a query window; set by the main window.
    static std::function<void(const QString& caption, const QString& sql)>& QueryWindowHook();

protected:
    void InitUIForSubControllers() override;
    void OptionsChanged() override;

private:
    TDataConvertController* FDest;
};
