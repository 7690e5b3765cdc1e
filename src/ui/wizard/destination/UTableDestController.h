#pragma once

#include <QString>
#include <functional>

#include "ui/wizard/frame/UDataConvertController.h"

class TDestSchemaController;
class TDestTableController;
class TSourceSetOptions;
class TTableDestOptions;

// A table destination: the schema part and the table part as its sub-controllers. A new
// schema goes to the table part; either part's change is the destination's change.
class TTableDestController : public TDataConvertController {
public:
    TTableDestController();
    ~TTableDestController() override;

    void SetOptions(TDataConvertModel* options) override;
    // The sources of the session (not owned), for the table named after the source, the
    // columns of a new table and the SQL file's check.
    void SetSourceSetOptions(TSourceSetOptions* sourceSet) { FSourceSet = sourceSet; }
    // The log file of the run, for the SQL file's check.
    std::function<QString()> LogFile;

    // The source changed: the table named like the source item is selected, when there is
    // one, and notified (once per source name).
    void SourceChanged() override;

    TTableDestOptions* DestOptions() const;
    TDestSchemaController* SchemaController() const { return FSchema; }
    TDestTableController* TableController() const { return FTable; }

protected:
    void InitUIForSubControllers() override;
    // Keeps the table options' copy of the schema.
    void SaveControls() override;
    // A loaded session's table stays chosen while its source's other settings change.
    void LoadControls() override;

private:
    TDestSchemaController* FSchema;
    TDestTableController* FTable;
    TSourceSetOptions* FSourceSet = nullptr;
    QString FLastSourceName;
};
