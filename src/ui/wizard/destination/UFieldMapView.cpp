/*
 * Shows the column map as a five-column grid (Include check, file column name, table field,
 * format, NULLIF) and reads and writes it row by row for the controller. The table-field and
 * format cells edit through a drop-down delegate that asks the view for its pick list or format
 * list each time an editor opens, so SetPickList and SetFormats take effect without refilling the
 * grid. The setters hold a TViewEventsOff guard while they change cells. FillRows must run before
 * the row setters: SetIncluded and SetFormatEvidence do nothing on a cell without an item.
 */
#include "ui/wizard/destination/UFieldMapView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "ui/wizard/destination/UFieldMapUIPackage.h"

namespace {
// A column edited with a drop-down list: the table's columns (not editable, one empty entry
// for "none"), or the formats (editable, any text may be typed).
class TListDelegate : public QStyledItemDelegate {
public:
    TListDelegate(std::function<QStringList()> items, bool editable, QObject* parent)
        : QStyledItemDelegate(parent), FItems(std::move(items)), FEditable(editable) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* combo = new QComboBox(parent);
        combo->setEditable(FEditable);
        // NoInsert keeps typed text out of the list; setModelData takes it from currentText
        // instead.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The leading empty entry lets a row be left unmapped; the editable format list needs
        // none, since its text can simply be cleared.
        if (!FEditable) combo->addItem(QString());
        combo->addItems(FItems());
        combo->setMaxVisibleItems(20);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        // MatchFixedString ignores letter case, so a cell holding "id" selects "ID"; when nothing
        // matches, the index is -1 and the editable list still shows the cell's text through
        // setEditText.
        const int found = combo->findText(text, Qt::MatchFixedString);
        combo->setCurrentIndex(found);
        if (FEditable) combo->setEditText(text);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        const QString text = static_cast<QComboBox*>(editor)->currentText();
        // Only a changed text is written, so closing an editor on the same value does not reach
        // the itemChanged handler, which for the table-field column would replace the row's
        // format.
        if (text != index.data(Qt::EditRole).toString()) model->setData(index, text, Qt::EditRole);
    }

private:
    std::function<QStringList()> FItems;
    bool FEditable;
};
}  // namespace

TFieldMapView::TFieldMapView(TFieldMapUIPackage* package)
    : FMapColumns(package->MapColumns()),
      FGrid(package->Fields()),
      FSelectAll(package->SelectAll()),
      FSelectNone(package->SelectNone()) {
    // The labels must follow the order of the colInclude to colNullIf indexes used everywhere
    // else.
    FGrid->setColumnCount(5);
    FGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Include"), QStringLiteral("File Column"), QStringLiteral("Table Field"),
         QStringLiteral("Date/Number Format"), QStringLiteral("NULLIF")});
    FGrid->setItemDelegateForColumn(colTableField,
                                    new TListDelegate([this] { return FPickList; }, false, FGrid));
    FGrid->setItemDelegateForColumn(colFormat,
                                    new TListDelegate([this] { return FFormats; }, true, FGrid));
    // AllEditTriggers opens an editor as soon as a cell becomes current; the Include and File
    // Column cells lack ItemIsEditable and stay read-only.
    FGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    FGrid->horizontalHeader()->setStretchLastSection(true);
    FitColumns();

    // SelectAllRows sets each box under the guard, and the single FireChange afterwards stands for
    // the whole batch.
    Watch(FSelectAll, QStringLiteral("Click"), &QPushButton::clicked, [this] {
        SelectAllRows(true);
        FireChange(FSelectAll);
    });
    Watch(FSelectNone, QStringLiteral("Click"), &QPushButton::clicked, [this] {
        SelectAllRows(false);
        FireChange(FSelectNone);
    });
    WatchWith(FGrid, QStringLiteral("Change"), &QTableWidget::itemChanged,
              [this](QTableWidgetItem* item) {
                  // A new table field makes the controller propose that field's format. Its writes
                  // happen under a guard, and the grid's change is fired after them.
                  if (item->column() == colTableField && OnTableFieldChosen) {
                      TViewEventsOff off(this);
                      OnTableFieldChosen(item->row());
                  }
                  FireChange(FGrid);
              });
    // Without the check box the map is always used, and the grid is never disabled.
    if (FMapColumns)
        Watch(FMapColumns, QStringLiteral("Click"), &QCheckBox::toggled, [this] {
            FGrid->setEnabled(MapUsed());
            FireChange(FMapColumns);
        });
}

void TFieldMapView::FitColumns() {
    const QFontMetrics metrics = FGrid->fontMetrics();
    const bool formats = !FGrid->isColumnHidden(colFormat);
    // Without the format column the names get its room.
    const int wide = formats ? 24 : 34;
    FGrid->setColumnWidth(colInclude, metrics.horizontalAdvance(QStringLiteral("Include")) + 24);
    FGrid->setColumnWidth(colFileColumn, metrics.averageCharWidth() * wide);
    FGrid->setColumnWidth(colTableField, metrics.averageCharWidth() * wide);
    FGrid->setColumnWidth(colFormat, metrics.averageCharWidth() * 26);
}

void TFieldMapView::SetFormats(const QStringList& formats) {
    FFormats = formats;
    // An empty list hides the format column, and FitColumns then gives its room to the name
    // columns.
    FGrid->setColumnHidden(colFormat, formats.isEmpty());
    FitColumns();
}

void TFieldMapView::SetPickList(const QStringList& columns) {
    FPickList = columns;
}

void TFieldMapView::FillRows(const QStringList& names) {
    TViewEventsOff off(this);
    // Setting the count to zero first drops every old item, so no check state, text or tooltip of
    // the previous rows carries over to the new ones.
    FGrid->setRowCount(0);
    FGrid->setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        auto* include = new QTableWidgetItem();
        include->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        include->setCheckState(Qt::Checked);
        FGrid->setItem(row, colInclude, include);
        auto* name = new QTableWidgetItem(names.at(row));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        FGrid->setItem(row, colFileColumn, name);
        SetText(row, colTableField, QString());
        SetText(row, colFormat, QString());
        // Every row starts included and unmapped, with no format and NULLIF "NULL"; Rebuild and
        // LoadControls then overwrite what they know.
        SetText(row, colNullIf, QStringLiteral("NULL"));
    }
}

int TFieldMapView::RowCount() const {
    return FGrid->rowCount();
}

void TFieldMapView::SetText(int row, int column, const QString& text) {
    TViewEventsOff off(this);
    QTableWidgetItem* item = FGrid->item(row, column);
    // A cell without an item gets a new one. An existing item only changes its text and keeps its
    // tooltip and icon.
    if (!item) {
        FGrid->setItem(row, column, new QTableWidgetItem(text));
        return;
    }
    item->setText(text);
}

QString TFieldMapView::Text(int row, int column) const {
    const QTableWidgetItem* item = FGrid->item(row, column);
    return item ? item->text() : QString();
}

bool TFieldMapView::Included(int row) const {
    const QTableWidgetItem* item = FGrid->item(row, colInclude);
    // A missing item reads as not included.
    return item && item->checkState() == Qt::Checked;
}

void TFieldMapView::SetIncluded(int row, bool included) {
    TViewEventsOff off(this);
    if (QTableWidgetItem* item = FGrid->item(row, colInclude))
        item->setCheckState(included ? Qt::Checked : Qt::Unchecked);
}

QString TFieldMapView::SourceName(int row) const {
    return Text(row, colFileColumn);
}

QString TFieldMapView::TableField(int row) const {
    return Text(row, colTableField);
}

void TFieldMapView::SetTableField(int row, const QString& field) {
    SetText(row, colTableField, field);
}

QString TFieldMapView::Format(int row) const {
    return Text(row, colFormat);
}

void TFieldMapView::SetFormat(int row, const QString& format) {
    SetText(row, colFormat, format);
    // A new format makes the old evidence stale, so the tooltip and warning icon are cleared;
    // ShowProposedFormat sets fresh evidence right after.
    SetFormatEvidence(row, QString(), false);
}

void TFieldMapView::SetFormatEvidence(int row, const QString& text, bool warning) {
    TViewEventsOff off(this);
    QTableWidgetItem* item = FGrid->item(row, colFormat);
    // Without an item from FillRows, the evidence is dropped.
    if (!item) return;
    item->setToolTip(text);
    item->setIcon(warning ? FGrid->style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
}

QString TFieldMapView::NullIf(int row) const {
    return Text(row, colNullIf);
}

void TFieldMapView::SetNullIf(int row, const QString& text) {
    SetText(row, colNullIf, text);
}

void TFieldMapView::SelectAllRows(bool include) {
    for (int row = 0; row < RowCount(); ++row) SetIncluded(row, include);
}

bool TFieldMapView::MapUsed() const {
    return !FMapColumns || FMapColumns->isChecked();
}

void TFieldMapView::SetMapUsed(bool used) {
    if (!FMapColumns) return;
    TViewEventsOff off(this);
    FMapColumns->setChecked(used);
    // The grid is enabled here directly, as the toggled handler also does, so a loaded session
    // ends in the same state as a user's click.
    FGrid->setEnabled(used);
}

void TFieldMapView::SelectRow(int row) {
    // A row out of range, such as the -1 Refuse passes for a message about the whole map, selects
    // nothing.
    if (row < 0 || row >= RowCount()) return;
    FGrid->selectRow(row);
    // The current cell goes to Table Field, the column that the per-row messages are about.
    FGrid->setCurrentCell(row, colTableField);
    FGrid->scrollToItem(FGrid->item(row, colTableField));
}
