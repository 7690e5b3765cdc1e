/*
 * Combines the schema and table sub-controllers into one destination controller. It hands each
 * sub-controller its own part of the TTableDestOptions and wires their change callbacks, so a new
 * schema reaches the table view and a change in either part becomes the destination's change. On
 * every save it copies the chosen schema into the table options. Through callbacks it gives the
 * table view the current source, that source's data location and the log file. When the source's
 * name changes, it selects a table with the same name if one exists.
 */
#include "ui/wizard/destination/UTableDestController.h"

#include "db/UDestSchemaOptions.h"
#include "db/UDestTableOptions.h"
#include "session/USourceOptions.h"
#include "session/USourceSetOptions.h"
#include "session/UTableDestOptions.h"
#include "ui/wizard/destination/UDestSchemaController.h"
#include "ui/wizard/destination/UDestSchemaView.h"
#include "ui/wizard/destination/UDestTableController.h"
#include "ui/wizard/destination/UDestTableView.h"
#include "ui/wizard/destination/UTableDestUIPackage.h"

// AddSubController takes ownership and returns raw pointers. FSchema is declared before FTable, so
// it is initialised first, and both exist before the lambdas below can run.
TTableDestController::TTableDestController()
    : FSchema(AddSubController(std::make_unique<TDestSchemaController>())),
      FTable(AddSubController(std::make_unique<TDestTableController>())) {
    FSchema->OnChange = [this](TDataConvertController*) {
        // The steps run in this order: the table view gets the new schema, the table part saves
        // what it now shows, SaveControls copies the schema into the table options, and only then
        // are listeners notified.
        FTable->TableView()->SetSchema(FSchema->SchemaView()->Schema());
        FTable->SaveSessionOptions();
        SaveControls();
        NotifyChange();
    };
    // The schema shown goes into the options with every change of the table part.
    FTable->OnChange = [this](TDataConvertController*) {
        FSchema->SaveSessionOptions();
        SaveControls();
        NotifyChange();
    };
}

TTableDestController::~TTableDestController() = default;

// Returns null when no options are set or when they are of another type.
TTableDestOptions* TTableDestController::DestOptions() const {
    return dynamic_cast<TTableDestOptions*>(FOptions);
}

void TTableDestController::SetOptions(TDataConvertModel* options) {
    // The base stores the options first because DestOptions reads FOptions. With null options, or
    // options of another type, both parts get null.
    TDataConvertController::SetOptions(options);
    TTableDestOptions* dest = DestOptions();
    FSchema->SetOptions(dest ? dest->SchemaOptions() : nullptr);
    FTable->SetOptions(dest ? dest->TableOptions() : nullptr);
}

void TTableDestController::InitUIForSubControllers() {
    auto* package = CastPackage<TTableDestUIPackage>(FPackage, "TTableDestUIPackage");
    FSchema->InitUI(package->SchemaPackage());
    FTable->InitUI(package->TablePackage());
    TDestTableView* view = FTable->TableView();
    // These lambdas read FSourceSet each time they are called, so a source set passed later
    // through SetSourceSetOptions is still seen. With no source they return null or an empty
    // string.
    view->SourceOptions = [this]() -> TSourceOptions* {
        return FSourceSet ? FSourceSet->GetSourceOptions() : nullptr;
    };
    view->SourceFile = [this] {
        TSourceOptions* source = FSourceSet ? FSourceSet->GetSourceOptions() : nullptr;
        return source ? source->GetDataLocation() : QString();
    };
    view->LogFile = [this] { return LogFile ? LogFile() : QString(); };
}

void TTableDestController::SaveControls() {
    // This runs after each part's save, so the table options always hold the schema the schema
    // part last stored.
    if (TTableDestOptions* dest = DestOptions())
        dest->TableOptions()->Schema = dest->SchemaOptions()->DestSchema;
}

void TTableDestController::LoadControls() {
    TSourceOptions* source = FSourceSet ? FSourceSet->GetSourceOptions() : nullptr;
    // Remembering the loaded source's name makes SourceChanged skip that name. For example, a
    // session loaded with source "orders" and table "orders_hist" keeps "orders_hist" when only
    // the delimiter changes.
    FLastSourceName = source ? source->SourceTableName : QString();
}

void TTableDestController::SourceChanged() {
    TSourceOptions* source = FSourceSet ? FSourceSet->GetSourceOptions() : nullptr;
    // Nothing happens without a source or before the table view exists.
    if (!source || !FTable->View()) return;
    // Once per source name: a table the user picked afterwards stays picked while the
    // source's other settings change.
    if (source->SourceTableName == FLastSourceName) return;
    // The name is recorded before the lookup, so a name that matches no table is not tried again
    // until the name changes.
    FLastSourceName = source->SourceTableName;
    bool selected = false;
    {
        // View events are off only inside this block, so selecting the table does not run the
        // table part's change handler. The save and the notify below run after the block ends.
        TViewEventsOff off(FTable->View());
        selected = FTable->TableView()->SelectTableIfExists(source->SourceTableName);
    }
    // Saving and notifying happen only when a table was actually selected.
    if (!selected) return;
    SaveSessionOptions();
    NotifyChange();
}
