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

void TFieldMapController::Rebuild() {
    if (!MapView()) return;
    FillRows();
    FillPickList();
    AutoMap();
}

// Automatic map, for every row i:
// a. table field, format and NULLIF cleared, NULLIF "NULL";
// b. the field of the same name (letter case ignored);
// c. else of the same name with ". : \ /" read as "_";
// d. else, with exactly as many fields as rows, the field at position i;
// e. a chosen field gets its proposed format.
void TFieldMapController::AutoMap() {
    TFieldMapView* view = MapView();
    const QStringList fields = DestFieldNames();
    const int rows = view->RowCount();
    if (fields.isEmpty() || rows == 0 || (FSource && FSource->OriginNames.size() < rows)) return;
    TViewEventsOff off(view);
    for (int i = 0; i < rows; ++i) {
        // a.
        view->SetTableField(i, QString());
        view->SetFormat(i, QString());
        view->SetNullIf(i, QStringLiteral("NULL"));
        // b. and c.
        QString field = MatchField(view->SourceName(i), fields);
        // d.
        if (field.isEmpty() && fields.size() == rows) field = fields.at(i);
        // e.
        if (field.isEmpty()) continue;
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

// Load: rows and pick list, then each row as saved. A row is found among the saved
// columns by its name (by its number when no names were saved); the n-th saved column has
// the n-th destination record. A column the source no longer has, and a record the saved
// list does not reach (the file's columns changed since), leave their rows unmapped.
void TFieldMapController::LoadControls() {
    if (!FSource || !FDest) return;
    TFieldMapView* view = MapView();
    view->SetMapUsed(FSource->MapColumns || !FSource->SelectedIndexes.isEmpty());
    FillRows();
    FillPickList();
    const QStringList& names = FSource->SelectedNames;
    const QStringList& indexes = FSource->SelectedIndexes;
    const bool byName = !names.isEmpty();
    const qsizetype saved = byName ? names.size() : indexes.size();
    const int records = FDest->GetFieldCount();
    for (int row = 0; row < view->RowCount(); ++row) {
        qsizetype entry = -1;
        if (byName)
            entry = names.indexOf(view->SourceName(row));
        else
            entry = indexes.indexOf(QString::number(row));
        if (saved > 0 && entry < 0) {
            view->SetIncluded(row, false);
            view->SetTableField(row, QString());
            continue;
        }
        view->SetIncluded(row, true);
        if (saved == 0) entry = row;
        if (entry < 0 || entry >= records) continue;
        view->SetTableField(row, FDest->GetFieldName(int(entry)));
        view->SetFormat(row, FDest->GetDataFormat(int(entry)));
        view->SetNullIf(row, FDest->GetNullIf(int(entry)));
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
