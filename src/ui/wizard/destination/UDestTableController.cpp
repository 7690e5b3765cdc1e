/*
 * Moves a table destination's settings between its options and the table view. SaveControls reads
 * the table, load type, key, SQL flag, file and encoding from the controls. LoadControls sets them
 * back in an order where the table list is filled before a table is picked.
 */
#include "ui/wizard/destination/UDestTableController.h"

#include <QCheckBox>
#include <QComboBox>

#include "base/UGlobals.h"
#include "db/UDBObjectFactory.h"
#include "db/UDestTableOptions.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/wizard/destination/UDestTableView.h"
#include "ui/wizard/destination/UTableDestUIPackage.h"

TDestTableOptions* TDestTableController::TableOptions() const {
    return dynamic_cast<TDestTableOptions*>(FOptions);
}

TDestTableView* TDestTableController::TableView() const {
    return static_cast<TDestTableView*>(View());
}

TDataConvertView* TDestTableController::CreateView() {
    return new TDestTableView(CastPackage<TDestTableUIPackage>(FPackage, "TDestTableUIPackage"),
                              Globals().DestDBObjectFactory);
}

void TDestTableController::SaveControls() {
    TDestTableOptions* options = TableOptions();
    if (!options) return;
    TDestTableView* view = TableView();
    options->DestTable = view->TableName();
    options->LoadType = view->LoadType()->currentText();
    // The key box keeps its text while hidden (for a switch back), but only Update and
    // Upsert use a key.
    const int type = TDestTableOptions::LoadTypeIndex(options->LoadType);
    options->UpdateKey =
        type == 2 || type == 3 ? view->UpdateKey()->currentText().trimmed() : QString();
    options->SaveToSql = view->SaveToSql()->isChecked();
    options->SaveToSqlFile = view->SqlFile()->text().trimmed();
    options->SqlToSqlEncoding = view->Encoding()->currentText();
}

void TDestTableController::LoadControls() {
    TDestTableOptions* options = TableOptions();
    if (!options) return;
    TDestTableView* view = TableView();
    // The schema goes first because it refills the table list. The table follows, since selecting
    // it rebuilds the update keys that SetUpdateKey then picks from.
    view->SetSchema(options->Schema);
    view->SelectTable(options->DestTable);
    view->SetLoadType(options->LoadType);
    view->SetUpdateKey(options->UpdateKey);
    view->SetSaveToSql(options->SaveToSql);
    view->SqlFile()->setText(options->SaveToSqlFile);
    // An empty saved encoding keeps the box's current choice.
    if (!options->SqlToSqlEncoding.isEmpty()) view->SetEncoding(options->SqlToSqlEncoding);
}
