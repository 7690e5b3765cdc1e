/*
 * Wraps one destination controller as the only sub-controller of a destination set. Options, the
 * source set, UI setup and source changes are passed down to it, and its change events are raised
 * again as the set's own. When options change, the destination's structure is reloaded. ViewData
 * shows what was written: either the SQL file in a viewer, or the table through a query window
 * supplied by a hook the host sets.
 */
#include "ui/wizard/destination/U1ItemDestSetController.h"

#include <QApplication>
#include <QUrl>

#include "base/UGlobals.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "db/UDestTableOptions.h"
#include "db/UTableStruct.h"
#include "session/UDestOptions.h"
#include "session/UDestSetOptions.h"
#include "session/UTableDestOptions.h"
#include "ui/common/UErrorReport.h"
#include "ui/common/UFileViewerForm.h"
#include "ui/common/UMessageService.h"
#include "ui/wizard/destination/UTableDestController.h"
#include "ui/wizard/frame/UPartUIPackage.h"

T1ItemDestSetController::T1ItemDestSetController(TDataConvertController* destController)
    : FDest(AddSubController(std::unique_ptr<TDataConvertController>(destController))) {
    FDest->OnChange = [this](TDataConvertController*) { NotifyChange(); };
}

T1ItemDestSetController::~T1ItemDestSetController() = default;

std::function<void(const QString&, const QString&)>& T1ItemDestSetController::QueryWindowHook() {
    // A function-local static, so one hook is shared by every instance; it stays empty until
    // assigned.
    static std::function<void(const QString&, const QString&)> hook;
    return hook;
}

TDestSetOptions* T1ItemDestSetController::DestSetOptions() const {
    return dynamic_cast<TDestSetOptions*>(FOptions);
}

void T1ItemDestSetController::SetOptions(TDataConvertModel* options) {
    TDataConvertController::SetOptions(options);
    TDestSetOptions* set = DestSetOptions();
    // A set of another type, or no options at all, gives the destination null options.
    FDest->SetOptions(set ? set->GetDestOptions() : nullptr);
}

void T1ItemDestSetController::SetSourceSetOptions(TSourceSetOptions* sourceSet) {
    // Only a table destination takes the source set; other destination types ignore it.
    if (auto* table = dynamic_cast<TTableDestController*>(FDest))
        table->SetSourceSetOptions(sourceSet);
}

void T1ItemDestSetController::InitUIForSubControllers() {
    FDest->InitUI(FPackage);
}

void T1ItemDestSetController::SourceChanged() {
    FDest->SourceChanged();
}

void T1ItemDestSetController::OptionsChanged() {
    TDestSetOptions* set = DestSetOptions();
    TDestOptions* dest = set ? set->GetDestOptions() : nullptr;
    if (!dest) return;
    // The table's columns and their types; a table that cannot be read has none.
    try {
        dest->AfterLoad();
    } catch (const std::exception&) {
        if (auto* table = dynamic_cast<TTableDestOptions*>(dest)) table->TableStruct()->Clear();
    }
}

void T1ItemDestSetController::ViewData() {
    TDestSetOptions* set = DestSetOptions();
    auto* dest = set ? dynamic_cast<TTableDestOptions*>(set->GetDestOptions()) : nullptr;
    if (!dest) return;
    // Statements saved to a SQL file are shown from that file, and the database is not queried.
    if (dest->GetSaveToSql() && !dest->GetSqlFile().isEmpty()) {
        TFileViewerForm viewer(QApplication::activeWindow());
        viewer.Execute(dest->GetSqlFile());
        return;
    }
    TDBObjectFactory* factory = Globals().DestDBObjectFactory;
    // Without a destination database factory or an installed hook, the user is told the feature is
    // not available.
    if (!factory || !QueryWindowHook()) {
        ShowNotAvailable(QStringLiteral("Viewing the table's data"));
        return;
    }
    QueryWindowHook()(dest->GetTableName(), factory->GetDictionary()->GetSelectSql(
                                                dest->GetSchema(), dest->GetTableName()));
}
