#include "ui/wizard/source/UNItemSourceSetController.h"

#include "session/UFileSourceOptions.h"
#include "session/UFolderChoiceOptions.h"
#include "session/USourceOptions.h"
#include "session/USourceSetChoiceOptions.h"
#include "session/USourceSetOptions.h"
#include "ui/wizard/frame/USourceController.h"
#include "ui/wizard/frame/USourceDataGridMapper.h"
#include "ui/wizard/frame/USourceUIPackage.h"
#include "ui/wizard/source/U1ItemSourceSetController.h"
#include "ui/wizard/source/UNItemSourceSetUIPackage.h"
#include "ui/wizard/text/UTxtSourceController.h"

TNItemSourceSetController::TNItemSourceSetController(TDataConvertController* choice,
                                                     TSourceController* item)
    : FChoice(AddSubController(std::unique_ptr<TDataConvertController>(choice))),
      FItem(AddSubController(std::unique_ptr<TSourceController>(item))) {
    FItem->SetSetType(QStringLiteral("SetTypeNTo1"));
    FChoice->OnChange = [this](TDataConvertController*) { TakeFirstFile(); };
    FItem->OnChange = [this](TDataConvertController*) { NotifyChange(); };
}

TNItemSourceSetController::~TNItemSourceSetController() = default;

TNItemSourceSetOptions* TNItemSourceSetController::SetOptionsOfItems() const {
    return dynamic_cast<TNItemSourceSetOptions*>(FOptions);
}

void TNItemSourceSetController::SetOptions(TDataConvertModel* options) {
    TDataConvertController::SetOptions(options);
    TNItemSourceSetOptions* set = SetOptionsOfItems();
    FChoice->SetOptions(set ? set->GetChoiceOptions() : nullptr);
    FItem->SetOptions(set ? set->GetSourceOptions() : nullptr);
}

void TNItemSourceSetController::InitUIForSubControllers() {
    auto* package = CastPackage<TNItemSourceSetUIPackage>(FPackage, "TNItemSourceSetUIPackage");
    FChoice->InitUI(package->Choice());
    FItem->InitUI(package->Item());
}

void TNItemSourceSetController::TakeFirstFile() {
    TNItemSourceSetOptions* set = SetOptionsOfItems();
    TSourceSetChoiceOptions* choice = set ? set->GetChoiceOptions() : nullptr;
    if (!choice) return;
    // The options' file list as the page chose it; the per-file flags go to the source.
    choice->AfterLoad();
    auto* folder = dynamic_cast<TFolderChoiceOptions*>(choice);
    auto* file = dynamic_cast<TFileSourceOptions*>(set->GetSourceOptions());
    if (folder && file) {
        file->ShowFileNameColumn = folder->ShowFileNameColumn;
        file->FileNameWithoutExt = folder->FileNameWithoutExt;
    }
    if (auto* text = dynamic_cast<TTxtSourceController*>(FItem))
        text->SetDataFile(choice->GetFirstItem());
}

void TNItemSourceSetController::LoadControls() {
    // A loaded folder session has its files; the first file's columns and rows are read
    // for the pages after this one.
    FReadingNotes = RereadSourceInfo(SetOptionsOfItems());
    ShowSample();
}

void TNItemSourceSetController::OptionsChanged() {
    FReadingNotes = RereadSourceInfo(SetOptionsOfItems());
    ShowSample();
}

void TNItemSourceSetController::ShowSample() {
    auto* package = dynamic_cast<TNItemSourceSetUIPackage*>(FPackage);
    TNItemSourceSetOptions* set = SetOptionsOfItems();
    if (!package || !set || !set->GetSourceOptions()) return;
    TSourceOptions* source = set->GetSourceOptions();
    ShowReadingNotes(package->Item(), source, FReadingNotes);
    if (package->Item()->DataGrid())
        TSourceDataGridMapper::Fill(package->Item()->DataGrid(), source->OriginNames,
                                    source->SampleRows);
}
