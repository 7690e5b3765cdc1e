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

// TakeFirstFile (the folder page changed):
// 1. The options' file list as the page chose it, scanned again only when the folder, the
//    filter or the recursion changed.
// 2. The per-file settings go to the source.
// 3. Another first file is shown on the first file's page, which detects its settings
//    afresh; the same file keeps the page as the user set it, and the change (a column
//    for the file's name) goes on to the pages after it.
void TNItemSourceSetController::TakeFirstFile() {
    TNItemSourceSetOptions* set = SetOptionsOfItems();
    TSourceSetChoiceOptions* choice = set ? set->GetChoiceOptions() : nullptr;
    if (!choice) return;
    // 1.
    auto* folder = dynamic_cast<TFolderChoiceOptions*>(choice);
    if (!folder || !folder->ScanIsCurrent()) choice->AfterLoad();
    // 2.
    auto* file = dynamic_cast<TFileSourceOptions*>(set->GetSourceOptions());
    if (folder && file) {
        file->ShowFileNameColumn = folder->ShowFileNameColumn;
        file->FileNameWithoutExt = folder->FileNameWithoutExt;
    }
    // 3.
    auto* text = dynamic_cast<TTxtSourceController*>(FItem);
    if (!text) return;
    const QString first = choice->GetFirstItem();
    if (first != text->DataFile()) {
        text->SetDataFile(first);
        return;
    }
    NotifyChange();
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
