/*
 * Moves the destination schema between the options and a schema view. The view is built on the
 * destination factory's dictionary, or on none when there is no factory.
 */
#include "UDestSchemaController.h"

#include "UDBObjectFactory.h"
#include "UDestSchemaOptions.h"
#include "UDestSchemaView.h"
#include "UGlobals.h"
#include "UTableDestUIPackage.h"

TDestSchemaOptions* TDestSchemaController::SchemaOptions() const {
    return dynamic_cast<TDestSchemaOptions*>(FOptions);
}

TDestSchemaView* TDestSchemaController::SchemaView() const {
    // The static_cast relies on View() returning the TDestSchemaView that CreateView made.
    return static_cast<TDestSchemaView*>(View());
}

TDataConvertView* TDestSchemaController::CreateView() {
    TDBObjectFactory* factory = Globals().DestDBObjectFactory;
    return new TDestSchemaView(CastPackage<TDestSchemaUIPackage>(FPackage, "TDestSchemaUIPackage"),
                               factory ? factory->GetDictionary() : nullptr);
}

void TDestSchemaController::SaveControls() {
    // Options of another type are left untouched, both when saving and when loading.
    if (TDestSchemaOptions* options = SchemaOptions()) options->DestSchema = SchemaView()->Schema();
}

void TDestSchemaController::LoadControls() {
    if (TDestSchemaOptions* options = SchemaOptions())
        SchemaView()->SelectSchema(options->DestSchema);
}
