/*
 * Wraps one source kind's controller as the only sub-controller: options, the UI package and
 * change notices pass through to it. Each options change re-reads the source's column names and
 * sample rows, then fills the page's grid with them.
 */
#include "U1ItemSourceSetController.h"

#include "USourceController.h"
#include "USourceDataGridMapper.h"
#include "USourceOptions.h"
#include "USourceSetOptions.h"
#include "USourceUIPackage.h"

void RereadSourceInfo(TSourceSetOptions* sourceSet) {
    TSourceOptions* source = sourceSet ? sourceSet->GetSourceOptions() : nullptr;
    if (!source) return;
    // A source that fails to read is left with empty names and rows, so the grid shows nothing
    // rather than old data. Only std::exception is caught here.
    try {
        source->ReadSourceInfo();
    } catch (const std::exception&) {
        source->OriginNames.clear();
        source->SampleRows.clear();
    }
}

T1ItemSourceSetController::T1ItemSourceSetController(TSourceController* sourceController)
    : FSource(AddSubController(std::unique_ptr<TSourceController>(sourceController))) {
    // A change in the source controller is passed on as this controller's own change.
    FSource->OnChange = [this](TDataConvertController*) { NotifyChange(); };
}

T1ItemSourceSetController::~T1ItemSourceSetController() = default;

TSourceSetOptions* T1ItemSourceSetController::SourceSetOptions() const {
    return dynamic_cast<TSourceSetOptions*>(FOptions);
}

void T1ItemSourceSetController::SetOptions(TDataConvertModel* options) {
    TDataConvertController::SetOptions(options);
    TSourceSetOptions* set = SourceSetOptions();
    // Options that are not a source set leave the source controller with null options.
    FSource->SetOptions(set ? set->GetSourceOptions() : nullptr);
}

void T1ItemSourceSetController::InitUIForSubControllers() {
    FSource->InitUI(FPackage);
}

void T1ItemSourceSetController::LoadControls() {
    ShowSample();
}

void T1ItemSourceSetController::OptionsChanged() {
    RereadSourceInfo(SourceSetOptions());
    ShowSample();
}

void T1ItemSourceSetController::ShowSample() {
    auto* package = dynamic_cast<TSourceUIPackage*>(FPackage);
    TSourceSetOptions* set = SourceSetOptions();
    // Pages without grdData, and options without a source, show nothing.
    if (!package || !package->DataGrid() || !set || !set->GetSourceOptions()) return;
    TSourceOptions* source = set->GetSourceOptions();
    TSourceDataGridMapper::Fill(package->DataGrid(), source->OriginNames, source->SampleRows);
}
