/*
 * Builds and wires the controllers of one convert session's wizard, then forwards the wizard's
 * actions to them. The constructor makes a form mapper and a save/load agent that is handed the
 * mapper, so loading, collecting and saving all work through the controllers the mapper holds.
 * Init asks the factory for the controllers, enters them in the mapper, gives each its session
 * options and package part, then links their OnChange callbacks. Run and Stop reach the execution
 * controller that Init makes, so Init must come first.
 */
#include "ui/wizard/UConvertSessionViewConfiguration.h"

#include "session/UConvertMiscOptions.h"
#include "session/UConvertRowsSelectOptions.h"
#include "session/UConvertSession.h"
#include "session/UDestSetOptions.h"
#include "session/UItemMapOptions.h"
#include "session/USourceSetOptions.h"
#include "ui/wizard/UConvertSessionSaveLoadAgent.h"
#include "ui/wizard/UConvertSessionUIFactory.h"
#include "ui/wizard/destination/U1ItemDestSetController.h"
#include "ui/wizard/destination/UFieldMapController.h"
#include "ui/wizard/destination/UTableDestController.h"
#include "ui/wizard/execution/UConvertMiscController.h"
#include "ui/wizard/execution/UConvertRowsSelectController.h"
#include "ui/wizard/execution/UConvertSessionExecuteController.h"
#include "ui/wizard/execution/UConvertUIPackage.h"
#include "ui/wizard/execution/UGridPreviewController.h"
#include "ui/wizard/frame/UConvertSessionFormMapper.h"

// FAgent is given FMapper.get(); this works because FMapper is declared, and so initialized,
// before FAgent.
TConvertSessionViewConfiguration::TConvertSessionViewConfiguration(TConvertSession* session,
                                                                   TConvertUIPackage* package)
    : FSession(session),
      FPackage(package),
      FMapper(std::make_unique<TConvertSessionFormMapper>()),
      FAgent(std::make_unique<TConvertSessionSaveLoadAgent>(session, FMapper.get())) {}

TConvertSessionViewConfiguration::~TConvertSessionViewConfiguration() = default;

// Null before Init or when the field map controller is of another class; Init calls through the
// result without a check.
TFieldMapController* TConvertSessionViewConfiguration::FieldMapController() const {
    return dynamic_cast<TFieldMapController*>(FFieldMap.get());
}

TConvertSessionExecuteController* TConvertSessionViewConfiguration::ExecuteController() const {
    return dynamic_cast<TConvertSessionExecuteController*>(FExecute.get());
}

TConvertMiscController* TConvertSessionViewConfiguration::MiscController() const {
    return dynamic_cast<TConvertMiscController*>(FMisc.get());
}

// Init:
// 1. The eight controllers, in order, each entered in the form mapper.
// 2. Their options.
// 3. Their part packages.
// 4. The changes between them.
void TConvertSessionViewConfiguration::Init(const TConvertSessionUIFactory& factory) {
    // The convert type options decide which controller classes the factory returns below.
    const TConvertTypeOptions& type = *FSession->GetConvertTypeOptions();
    // 1.
    FSourceSet.reset(factory.NewSourceSetController(type));
    FDestSet.reset(factory.NewDestSetController(type));
    // May stay empty for some convert types, which is why every later use of FItemMap is guarded.
    FItemMap.reset(factory.NewItemMapController(type));
    FFieldMap.reset(factory.NewFieldMapController(type));
    FPreview.reset(factory.NewPreviewController(type.DestType));
    FRowsSelect = std::make_unique<TConvertRowsSelectController>();
    FExecute.reset(factory.NewExcuteController(type));
    FMisc = std::make_unique<TConvertMiscController>();
    // Controllers are entered in this fixed order, so the mapper sees them in the wizard's page
    // order.
    for (TDataConvertController* controller :
         {FSourceSet.get(), FDestSet.get(), FItemMap.get(), FFieldMap.get(), FPreview.get(),
          FRowsSelect.get(), FExecute.get(), FMisc.get()})
        FMapper->AddController(controller);
    // 2.
    TSourceSetOptions* sourceSet = FSession->GetSourceSetOptions();
    TDestSetOptions* destSet = FSession->GetDestSetOptions();
    FSourceSet->SetOptions(sourceSet);
    FDestSet->SetOptions(destSet);
    // Only a one-item destination set controller also learns the source set options.
    if (auto* dest = dynamic_cast<T1ItemDestSetController*>(FDestSet.get()))
        dest->SetSourceSetOptions(sourceSet);
    if (FItemMap) FItemMap->SetOptions(FSession->GetItemMapOptions());
    FieldMapController()->SetItemOptions(sourceSet->GetSourceOptions(), destSet->GetDestOptions());
    // Only a TNullPreviewController takes item options; other preview controllers get none here.
    if (auto* preview = dynamic_cast<TNullPreviewController*>(FPreview.get()))
        preview->SetItemOptions(sourceSet->GetSourceOptions(), destSet->GetDestOptions());
    FRowsSelect->SetOptions(FSession->GetRowsSelectOptions());
    ExecuteController()->SetSession(FSession);
    FMisc->SetOptions(FSession->GetMiscOptions());
    // 3.
    FSourceSet->InitUI(FPackage->SourceSet());
    FDestSet->InitUI(FPackage->DestSet());
    if (FItemMap) FItemMap->InitUI(FPackage->ItemMap());
    FFieldMap->InitUI(FPackage->FieldMap());
    FPreview->InitUI(FPackage->Preview());
    FRowsSelect->InitUI(FPackage->RowsSelect());
    FExecute->InitUI(FPackage->Execute());
    FMisc->InitUI(FPackage->Misc());
    // The SQL file of the destination must not be the log file.
    if (auto* dest = dynamic_cast<T1ItemDestSetController*>(FDestSet.get()))
        if (auto* table = dynamic_cast<TTableDestController*>(dest->DestController()))
            table->LogFile = [this] { return MiscController()->CurrentLogFile(); };
    // The log file must not be the session file.
    if (TConvertMiscView* misc = MiscController()->MiscView())
        misc->SessionFile = [this] { return FSession->FileName; };
    // 4.
    FSourceSet->OnChange = [this](TDataConvertController*) {
        FDestSet->SourceChanged();
        if (FItemMap) FItemMap->SourceChanged();
        FFieldMap->SourceChanged();
        FPreview->SourceChanged();
    };
    // A destination change does not reach the preview; only a field map change does.
    FDestSet->OnChange = [this](TDataConvertController*) {
        if (FItemMap) FItemMap->DestChanged();
        FFieldMap->DestChanged();
    };
    FFieldMap->OnChange = [this](TDataConvertController*) { FPreview->MappingChanged(); };
    // Every controller gets an OnChange, the ones with no listeners a no-op, so none is left
    // unset.
    auto nothing = [](TDataConvertController*) {};
    if (FItemMap) FItemMap->OnChange = nothing;
    FPreview->OnChange = nothing;
    FRowsSelect->OnChange = nothing;
    FExecute->OnChange = nothing;
    FMisc->OnChange = nothing;
}

QList<TConvertSession::TLoadProblem> TConvertSessionViewConfiguration::LoadSessionFile(
    const QString& path) {
    // Problems come back to the caller rather than being shown here.
    return FAgent->LoadFrom(path);
}

void TConvertSessionViewConfiguration::Collect() {
    // Copies every view into the session through the mapper, in the order the controllers were
    // entered.
    FMapper->ViewsToModel();
}

bool TConvertSessionViewConfiguration::Run() {
    return ExecuteController()->Run();
}

void TConvertSessionViewConfiguration::Stop() {
    ExecuteController()->Stop();
}

bool TConvertSessionViewConfiguration::SaveSession() {
    return FAgent->SaveNow();
}

bool TConvertSessionViewConfiguration::CloseRequest() {
    return FAgent->CloseQuery();
}

void TConvertSessionViewConfiguration::View() {
    // Does nothing unless the destination set controller is a one-item controller.
    if (auto* dest = dynamic_cast<T1ItemDestSetController*>(FDestSet.get())) dest->ViewData();
}
