#include "ui/wizard/destination/UFieldMapController.h"

#include <QTableWidget>

#include "db/UDestTableOptions.h"
#include "db/UTableStruct.h"
#include "formats/UDateFormatMatcher.h"
#include "formats/UFormatEvidence.h"
#include "session/UDestOptions.h"
#include "session/USourceOptions.h"
#include "session/UTableDestOptions.h"
#include "ui/common/UMessageService.h"
#include "ui/wizard/destination/UFieldMapUIPackage.h"
#include "ui/wizard/destination/UFieldMapView.h"

void TFieldMapController::SetItemOptions(TSourceOptions* source, TDestOptions* dest) {
    FSource = source;
    FDest = dest;
}

TFieldMapView* TFieldMapController::MapView() const {
    return static_cast<TFieldMapView*>(View());
}

TDataConvertView* TFieldMapController::CreateView() {
    auto* view = new TFieldMapView(CastPackage<TFieldMapUIPackage>(FPackage, "TFieldMapUIPackage"));
    view->SetFormats(FormatList());
    view->OnTableFieldChosen = [this](int row) { FieldChosen(row); };
    return view;
}

QString TFieldMapController::MatchField(const QString& sourceName, const QStringList& fields) {
    QString name = sourceName.trimmed();
    for (const QString& field : fields)
        if (field.compare(name, Qt::CaseInsensitive) == 0) return field;
    for (const char16_t c : {u'.', u':', u'\\', u'/'}) name.replace(QChar(c), u'_');
    for (const QString& field : fields)
        if (field.compare(name, Qt::CaseInsensitive) == 0) return field;
    return QString();
}

void TFieldMapController::FillRows() {
    MapView()->FillRows(FSource ? FSource->OriginNames : QStringList());
}

void TFieldMapController::FillPickList() {
    MapView()->SetPickList(DestFieldNames());
}

void TFieldMapController::SourceChanged() {
    TFieldMapView* view = MapView();
    if (!view) return;
    const QStringList names = FSource ? FSource->OriginNames : QStringList();
    QStringList rows;
    for (int row = 0; row < view->RowCount(); ++row) rows << view->SourceName(row);
    if (rows != names || view->RowCount() == 0) Rebuild();
}

void TFieldMapController::DestChanged() {
    TFieldMapView* view = MapView();
    if (!view) return;
    if (DestFieldNames() != view->PickList() || view->RowCount() == 0) Rebuild();
}

QList<TFieldMapController::TMapRow> TFieldMapController::CurrentRows() const {
    TFieldMapView* view = MapView();
    QList<TMapRow> rows;
    for (int row = 0; row < view->RowCount(); ++row)
        rows.append({view->SourceName(row), view->Included(row), view->TableField(row),
                     view->Format(row), view->NullIf(row)});
    return rows;
}

QList<TFieldMapController::TMapRow> TFieldMapController::SavedRows() const {
    QList<TMapRow> rows;
    if (!FSource || !FDest) return rows;
    for (qsizetype k = 0; k < FSource->SelectedNames.size(); ++k) {
        TMapRow row;
        row.Column = FSource->SelectedNames.at(k);
        if (k < FDest->GetFieldCount()) {
            row.Field = FDest->GetFieldName(int(k));
            row.Format = FDest->GetDataFormat(int(k));
            row.NullIf = FDest->GetNullIf(int(k));
        }
        rows.append(row);
    }
    return rows;
}

// Rebuild:
// 1. What the user set so far: the rows as they are; before the grid had rows, the map the
//    session holds (then the columns it does not name were left out).
// 2. New rows from the source, the pick list from the destination.
// 3. Each row whose file column was there before (the n-th of equal names takes the n-th)
//    keeps its Include and NULLIF, and its table field with its format while the table
//    has that field.
// 4. The other rows by the automatic map, which gives no field twice.
void TFieldMapController::Rebuild() {
    TFieldMapView* view = MapView();
    if (!view) return;
    // 1.
    const bool fromGrid = view->RowCount() > 0;
    const QList<TMapRow> before = fromGrid ? CurrentRows() : SavedRows();
    const bool othersOut = !fromGrid && !before.isEmpty();
    // 2.
    FillRows();
    FillPickList();
    // 3.
    const QStringList fields = DestFieldNames();
    TViewEventsOff off(view);
    QList<bool> skip(view->RowCount(), false);
    QList<bool> used(before.size(), false);
    QStringList taken;
    for (int row = 0; row < view->RowCount(); ++row) {
        qsizetype found = -1;
        for (qsizetype j = 0; j < before.size() && found < 0; ++j)
            if (!used[j] && before[j].Column == view->SourceName(row)) found = j;
        if (found < 0) {
            if (othersOut) {
                view->SetIncluded(row, false);
                skip[row] = true;
            }
            continue;
        }
        used[found] = true;
        const TMapRow& old = before[found];
        view->SetIncluded(row, old.Included);
        view->SetNullIf(row, old.NullIf);
        if (old.Field.isEmpty() || !fields.contains(old.Field) || taken.contains(old.Field))
            continue;
        view->SetTableField(row, old.Field);
        view->SetFormat(row, old.Format);
        bool warning = false;
        const QString evidence = FormatEvidence(old.Field, row, old.Format, warning);
        view->SetFormatEvidence(row, evidence, warning);
        taken << old.Field;
        skip[row] = true;
    }
    // 4.
    AutoMap(skip, taken);
}

// Automatic map, for every row i not skipped:
// a. table field and format cleared;
// b. the field of the same name (letter case ignored);
// c. else of the same name with ". : \ /" read as "_";
// d. else, with exactly as many fields as rows, the field at position i;
// e. a chosen field that no other row has gets its proposed format.
void TFieldMapController::AutoMap(const QList<bool>& skip, const QStringList& taken) {
    TFieldMapView* view = MapView();
    const QStringList fields = DestFieldNames();
    const int rows = view->RowCount();
    if (fields.isEmpty() || rows == 0 || (FSource && FSource->OriginNames.size() < rows)) return;
    TViewEventsOff off(view);
    for (int i = 0; i < rows; ++i) {
        if (skip.value(i)) continue;
        // a.
        view->SetTableField(i, QString());
        view->SetFormat(i, QString());
        // b. and c.
        QString field = MatchField(view->SourceName(i), fields);
        // d.
        if (field.isEmpty() && fields.size() == rows) field = fields.at(i);
        // e.
        if (field.isEmpty() || taken.contains(field)) continue;
        view->SetTableField(i, field);
        ShowProposedFormat(i, field);
    }
}

void TFieldMapController::ShowProposedFormat(int row, const QString& field) {
    TFieldMapView* view = MapView();
    const QString format = field.isEmpty() ? QString() : ProposedFormat(field, row);
    view->SetFormat(row, format);
    if (field.isEmpty()) return;
    bool warning = false;
    const QString evidence = FormatEvidence(field, row, format, warning);
    view->SetFormatEvidence(row, evidence, warning);
}

void TFieldMapController::FieldChosen(int row) {
    TFieldMapView* view = MapView();
    const QString field = view->TableField(row);
    ShowProposedFormat(row, field);
}

void TFieldMapController::SaveControls() {
    if (!FSource || !FDest) return;
    TFieldMapView* view = MapView();
    FSource->MapColumns = view->MapUsed();
    if (!FSource->MapColumns) return;
    // No rows: the source could not be read (a data file that is not there); the map the
    // session holds stays for when it can.
    if (view->RowCount() == 0) return;
    FSource->SelectedIndexes.clear();
    FSource->SelectedNames.clear();
    FDest->ClearFields();
    for (int row = 0; row < view->RowCount(); ++row) {
        if (!view->Included(row)) continue;
        FSource->SelectedIndexes << QString::number(row);
        FSource->SelectedNames << view->SourceName(row);
        FDest->AddFieldAsStored({view->TableField(row), view->Format(row), view->NullIf(row)});
    }
}

// Load: rows and pick list, then each row as saved. The n-th saved column is the source
// column at its saved position, with the n-th destination record; where the source has
// another column there (its header names it otherwise), the saved column is looked for by
// name among the columns not taken yet. Without saved columns every row is imported with
// the record of its number. A column that was not saved is left out; a saved column the
// source no longer has, and a record the saved list does not reach (the file's columns
// changed since), leave their rows unmapped.
void TFieldMapController::LoadControls() {
    if (!FSource || !FDest) return;
    TFieldMapView* view = MapView();
    view->SetMapUsed(FSource->MapColumns || !FSource->SelectedIndexes.isEmpty());
    FillRows();
    FillPickList();
    const QStringList& names = FSource->SelectedNames;
    const QStringList& indexes = FSource->SelectedIndexes;
    const bool checkNames = FSource->UseSelectedNames();
    const int records = FDest->GetFieldCount();
    const int rows = view->RowCount();
    // The record of each row, -1 for none.
    QList<int> recordOf(rows, -1);
    QList<bool> claimed(rows, false);
    const qsizetype saved = !indexes.isEmpty() ? indexes.size() : names.size();
    for (qsizetype k = 0; k < saved; ++k) {
        const QString name = k < names.size() ? names.at(k) : QString();
        const bool named = k < names.size();
        bool ok = false;
        int row = k < indexes.size() ? indexes.at(k).toInt(&ok) : -1;
        if (!ok || row < 0 || row >= rows || claimed[row] ||
            (named && (checkNames || indexes.isEmpty()) && view->SourceName(row) != name)) {
            row = -1;
            for (int r = 0; r < rows && row < 0 && named; ++r)
                if (!claimed[r] && view->SourceName(r) == name) row = r;
        }
        if (row < 0) continue;
        claimed[row] = true;
        recordOf[row] = int(k);
    }
    for (int row = 0; row < rows; ++row) {
        if (saved > 0 && !claimed[row]) {
            view->SetIncluded(row, false);
            view->SetTableField(row, QString());
            continue;
        }
        view->SetIncluded(row, true);
        const int entry = saved == 0 ? row : recordOf[row];
        if (entry < 0 || entry >= records) continue;
        view->SetTableField(row, FDest->GetFieldName(entry));
        view->SetFormat(row, FDest->GetDataFormat(entry));
        view->SetNullIf(row, FDest->GetNullIf(entry));
    }
}

bool TFieldMapController::Refuse(const QString& message, int row) {
    Messages().Show(message);
    TFieldMapView* view = MapView();
    if (row >= 0) view->SelectRow(row);
    view->Grid()->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFieldMapController::ValidateController() {
    TFieldMapView* view = MapView();
    if (!view || !view->MapUsed()) return true;
    QList<int> ticked;
    for (int row = 0; row < view->RowCount(); ++row)
        if (view->Included(row)) ticked << row;
    if (ticked.isEmpty()) return Refuse(QStringLiteral("please select table fields."), -1);
    for (int row : ticked)
        if (view->TableField(row).isEmpty())
            return Refuse(QStringLiteral("please config field #") + QString::number(row + 1), row);
    for (qsizetype j = 0; j < ticked.size(); ++j)
        for (qsizetype i = 0; i < j; ++i)
            if (view->TableField(ticked[i]) == view->TableField(ticked[j]))
                return Refuse(QStringLiteral("field #") + QString::number(ticked[j] + 1) +
                                  QStringLiteral(" should not same as field #") +
                                  QString::number(ticked[i] + 1) +
                                  QStringLiteral(" please change it."),
                              ticked[j]);
    const QString key = UpdateKey().trimmed();
    if (!key.isEmpty()) {
        bool mapped = false;
        for (int row : ticked) mapped = mapped || view->TableField(row) == key;
        if (!mapped) return Refuse(QStringLiteral("Please check Update Key: ") + key, -1);
    }
    return true;
}

// --- TTableFieldMapController ---

QStringList TTableFieldMapController::DestFieldNames() const {
    auto* table = dynamic_cast<TTableDestOptions*>(DestOptions());
    return table ? table->GetTableFieldNames() : QStringList();
}

QStringList TTableFieldMapController::FormatList() const {
    TDateFormatMatcher* matcher = DestOptions() ? DestOptions()->DateFormatMatcher() : nullptr;
    return matcher ? matcher->Formats() : QStringList();
}

QString TTableFieldMapController::ProposedFormat(const QString& field, int sourceColumn) const {
    TDateFormatMatcher* matcher = DestOptions() ? DestOptions()->DateFormatMatcher() : nullptr;
    if (!matcher || !SourceOptions()) return QString();
    return matcher->MatchFormat(field, sourceColumn, SourceOptions()->SampleRows);
}

// A date column: how many sample values its format reads; a number column (which takes no
// format): whether the samples tell the decimal separator.
QString TTableFieldMapController::FormatEvidence(const QString& field, int sourceColumn,
                                                 const QString& format, bool& warning) const {
    if (!SourceOptions()) return QString();
    TFormatEvidence evidence;
    if (!format.isEmpty()) {
        TDateFormatMatcher* matcher = DestOptions() ? DestOptions()->DateFormatMatcher() : nullptr;
        if (!matcher || !matcher->Parser()) return QString();
        evidence = TFormatEvidence::OfDates(*matcher->Parser(), SourceOptions()->SampleRows,
                                            sourceColumn, format);
    } else {
        auto* table = dynamic_cast<TTableDestOptions*>(DestOptions());
        if (!table || !table->TableStruct() ||
            !IsNumericFieldType(table->TableStruct()->FieldTypeOf(field)))
            return QString();
        evidence = TFormatEvidence::OfNumbers(SourceOptions()->SampleRows, sourceColumn);
    }
    if (evidence.IsEmpty()) return QString();
    warning = !evidence.Warning.isEmpty();
    return evidence.Text();
}

QString TTableFieldMapController::UpdateKey() const {
    auto* table = dynamic_cast<TTableDestOptions*>(DestOptions());
    if (!table) return QString();
    // Only Update and Upsert use the key.
    const int type = TDestTableOptions::LoadTypeIndex(table->GetLoadType());
    return type == 2 || type == 3 ? table->GetUpdateKey() : QString();
}
