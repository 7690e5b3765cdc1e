/*
 * Binds a table destination's schema option to the schema box. The view is built from the schema
 * part package and the destination dictionary. Saving copies the chosen schema into the options,
 * and loading selects that schema again.
 */
#include "ui/wizard/destination/UDestSchemaController.h"

#include "base/UGlobals.h"
#include "db/UDBObjectFactory.h"
#include "db/UDestSchemaOptions.h"
#include "ui/wizard/destination/UDestSchemaView.h"
#include "ui/wizard/destination/UTableDestUIPackage.h"

TDestSchemaOptions* TDestSchemaController::SchemaOptions() const {
    return dynamic_cast<TDestSchemaOptions*>(FOptions);
}

TDestSchemaView* TDestSchemaController::SchemaView() const {
    return static_cast<TDestSchemaView*>(View());
}

TDataConvertView* TDestSchemaController::CreateView() {
    TDBObjectFactory* factory = Globals().DestDBObjectFactory;
    // With no destination factory, the view gets a null dictionary and hides its box.
    return new TDestSchemaView(CastPackage<TDestSchemaUIPackage>(FPackage, "TDestSchemaUIPackage"),
                               factory ? factory->GetDictionary() : nullptr);
}

void TDestSchemaController::SaveControls() {
    if (TDestSchemaOptions* options = SchemaOptions()) options->DestSchema = SchemaView()->Schema();
}

void TDestSchemaController::LoadControls() {
    if (TDestSchemaOptions* options = SchemaOptions())
        SchemaView()->SelectSchema(options->DestSchema);
}
