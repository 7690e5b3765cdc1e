/*
 * Declares the controller that keeps a table destination's schema option and its combo box in
 * step.
 */
#pragma once

#include "ui/wizard/frame/UDataConvertController.h"

class TDestSchemaOptions;
class TDestSchemaView;

// The schema of a table destination.
class TDestSchemaController : public TDataConvertController {
public:
    TDestSchemaOptions* SchemaOptions() const;
    TDestSchemaView* SchemaView() const;

protected:
    void SaveControls() override;
    void LoadControls() override;
    TDataConvertView* CreateView() override;
};
