/*
 * Copies the destination table settings between the options and the table view: the table, load
 * type, update key, saving to an SQL file, and that file's encoding. SaveControls and LoadControls
 * do nothing when the options are not TDestTableOptions.
 */
#include "UDestTableController.h"

#include <QCheckBox>
#include <QComboBox>

#include "UDBObjectFactory.h"
#include "UDestTableOptions.h"
#include "UDestTableView.h"
#include "UFileNameEdit.h"
#include "UGlobals.h"
#include "UTableDestUIPackage.h"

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
    // The update key and the SQL file name are stored trimmed; the load type and the encoding are
    // stored as shown.
    options->UpdateKey = view->UpdateKey()->currentText().trimmed();
    options->SaveToSql = view->SaveToSql()->isChecked();
    options->SaveToSqlFile = view->SqlFile()->text().trimmed();
    options->SqlToSqlEncoding = view->Encoding()->currentText();
}

void TDestTableController::LoadControls() {
    TDestTableOptions* options = TableOptions();
    if (!options) return;
    TDestTableView* view = TableView();
    // The schema goes to the view before the table, load type and key are chosen.
    view->SetSchema(options->Schema);
    view->SelectTable(options->DestTable);
    view->SetLoadType(options->LoadType);
    view->SetUpdateKey(options->UpdateKey);
    view->SetSaveToSql(options->SaveToSql);
    view->SqlFile()->setText(options->SaveToSqlFile);
    // An empty saved encoding keeps the view's current choice.
    if (!options->SqlToSqlEncoding.isEmpty()) view->SetEncoding(options->SqlToSqlEncoding);
}
