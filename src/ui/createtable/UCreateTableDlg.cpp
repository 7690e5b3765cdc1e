/*
 * The Create Table dialog lays out a table's columns and indexes in two grids and can switch to a
 * read-only SQL view of the statements. On OK it validates the design and has the table creator
 * build and run the statements. ReadDesign gathers the widgets into a TTableDesign and ShowDesign
 * writes one back. Field type modes, the SQL view, validation and creation all go through that
 * design. Set the dictionary and the creator before filling a design, because they load the
 * schemas, type names and visible columns. SetViewOnly turns the same dialog into a viewer of a
 * table's structure.
 */
#include "ui/createtable/UCreateTableDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "base/UException.h"
#include "db/UDBDictionary.h"
#include "db/UTableCreator.h"
#include "ui/common/UCodeEditor.h"
#include "ui/common/UErrorReport.h"
#include "ui/common/UMessageService.h"
#include "ui/common/USchemaChanges.h"
#include "ui/query/USqlMessageForm.h"

namespace {

// A drop-down list as a cell's editor: editable for the data types, a pick list for the
// index kinds.
class TComboDelegate : public QStyledItemDelegate {
public:
    // Items is filled after construction: SetTableCreator sets it for the type column. A new
    // editor is built from it each time a cell opens.
    TComboDelegate(bool editable, QObject* parent)
        : QStyledItemDelegate(parent), FEditable(editable) {}
    QStringList Items;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->setEditable(FEditable);
        box->addItems(Items);
        return box;
    }
    // A value in the list is selected. An editable box shows any other value as free text. A pick
    // list keeps its first item, and that is what gets written back on commit.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        const int at = box->findText(text);
        if (at >= 0)
            box->setCurrentIndex(at);
        else if (FEditable)
            box->setEditText(text);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // currentText is written back, so an editable box stores whatever was typed, even a type
        // not in Items.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }

private:
    bool FEditable;
};

QTableWidgetItem* TextItem(const QString& text) {
    return new QTableWidgetItem(text);
}

// Without ItemIsUserCheckable the box shows its state but cannot be toggled. ItemIsEditable is
// left out in both cases, so the cell never opens a text editor.
QTableWidgetItem* CheckItem(bool checked, bool editable) {
    auto* item = new QTableWidgetItem();
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable) flags |= Qt::ItemIsUserCheckable;
    item->setFlags(flags);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// A cell with no item reads as empty text, so partly built rows still read.
QString CellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// A missing item reads as unchecked.
bool CellChecked(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item && item->checkState() == Qt::Checked;
}

// Makes a grid with one column per header and no rows. Any trigger starts editing, one cell is
// selected at a time, and rows are the font height plus 10 pixels tall.
QTableWidget* NewGrid(QWidget* parent, const char* name, const QStringList& headers) {
    auto* grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels(headers);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 10);
    grid->horizontalHeader()->setHighlightSections(false);
    return grid;
}

}  // namespace

// Builds three bands: the schema, name and field type row; a stack holding the design pages or the
// SQL editor; and the view switch with OK/Cancel. Schema, types and visible columns come later,
// from SetDictionary and SetTableCreator.
TCreateTableDlg::TCreateTableDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CreateTableDlg"));
    setWindowTitle(QStringLiteral("Create Table"));
    auto* main = new QVBoxLayout(this);

    // 1. Schema, table name and field type mode in one row.
    auto* top = new QHBoxLayout();
    FSchemaLabel = new QLabel(QStringLiteral("&Schema"), this);
    FSchema = new QComboBox(this);
    FSchema->setObjectName(QStringLiteral("cbbSchema"));
    FSchema->setMinimumContentsLength(14);
    FSchema->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FSchemaLabel->setBuddy(FSchema);
    // Shown once a dictionary says that the kind has schemas.
    FSchemaLabel->setVisible(false);
    FSchema->setVisible(false);
    top->addWidget(FSchemaLabel);
    top->addWidget(FSchema);
    top->addSpacing(12);
    auto* tableLabel = new QLabel(QStringLiteral("&Table Name"), this);
    FTableName = new QLineEdit(this);
    FTableName->setObjectName(QStringLiteral("edtTableName"));
    FTableName->setMinimumWidth(fontMetrics().averageCharWidth() * 24);
    tableLabel->setBuddy(FTableName);
    top->addWidget(tableLabel);
    top->addWidget(FTableName, 1);
    top->addSpacing(12);
    auto* typeLabel = new QLabel(QStringLiteral("&Field Type "), this);
    FFieldType = new QComboBox(this);
    FFieldType->setObjectName(QStringLiteral("cbbFieldType"));
    FFieldType->setMinimumContentsLength(14);
    FFieldType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    typeLabel->setBuddy(FFieldType);
    top->addWidget(typeLabel);
    top->addWidget(FFieldType);
    main->addLayout(top);
    // activated fires only on a choice by the user. Resetting the index to 0 in code does not
    // reapply a mode.
    connect(FFieldType, &QComboBox::activated, this, &TCreateTableDlg::FieldTypeModeChosen);

    // 2. The design panel (two pages) and the SQL panel, one at a time.
    FPanels = new QStackedWidget(this);
    FPanels->setObjectName(QStringLiteral("pnlDesign"));
    FPages = new QTabWidget(FPanels);
    FPages->setObjectName(QStringLiteral("pgcDesign"));
    auto* columnsPage = new QWidget(FPages);
    columnsPage->setObjectName(QStringLiteral("tshColumns"));
    auto* columnsLayout = new QVBoxLayout(columnsPage);
    auto* columnButtons = new QHBoxLayout();
    FInsertColumn = new QPushButton(QStringLiteral("&Insert Column"), columnsPage);
    FInsertColumn->setObjectName(QStringLiteral("btnInsertColumn"));
    FInsertColumn->setToolTip(QStringLiteral("Insert Column"));
    FDeleteColumn = new QPushButton(QStringLiteral("&Delete Column"), columnsPage);
    FDeleteColumn->setObjectName(QStringLiteral("btnDeleteColumn"));
    FDeleteColumn->setToolTip(QStringLiteral("Delete Column"));
    columnButtons->addWidget(FInsertColumn);
    columnButtons->addWidget(FDeleteColumn);
    columnButtons->addStretch(1);
    columnsLayout->addLayout(columnButtons);
    FColumns = NewGrid(columnsPage, "grdColumns",
                       {QStringLiteral("Field Name"), QStringLiteral("Data Type"),
                        QStringLiteral("Default "), QStringLiteral("Not Null"),
                        QStringLiteral("Primary Key"), QStringLiteral("Auto Increament")});
    // Editable, so the user may type a data type that is not in the creator's list.
    FColumns->setItemDelegateForColumn(TTableDesign::cfType, new TComboDelegate(true, FColumns));
    // Fixed widths and the last shown column taking the rest: a narrow window scrolls the grid
    // instead of cutting its last column off.
    FColumns->setColumnWidth(TTableDesign::cfName, fontMetrics().averageCharWidth() * 26);
    FColumns->horizontalHeader()->setStretchLastSection(true);
    FColumns->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FColumns->setColumnWidth(TTableDesign::cfType, fontMetrics().averageCharWidth() * 22);
    FColumns->setColumnWidth(TTableDesign::cfDefault, fontMetrics().averageCharWidth() * 16);
    // The three check columns take the width of their headers.
    for (int c : {TTableDesign::cfNotNull, TTableDesign::cfPrimaryKey, TTableDesign::cfAutoInc})
        FColumns->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    columnsLayout->addWidget(FColumns, 1);
    FPages->addTab(columnsPage, QStringLiteral("Columns"));
    // Every edit of a column cell reaches ColumnChanged. Code that writes cells blocks the grid's
    // signals so that it does not.
    connect(FColumns, &QTableWidget::cellChanged, this, &TCreateTableDlg::ColumnChanged);

    FIndexesPage = new QWidget(FPages);
    FIndexesPage->setObjectName(QStringLiteral("tshIndexes"));
    auto* indexesLayout = new QVBoxLayout(FIndexesPage);
    auto* indexButtons = new QHBoxLayout();
    FInsertIndex = new QPushButton(QStringLiteral("I&nsert Index"), FIndexesPage);
    FInsertIndex->setObjectName(QStringLiteral("btnInsertIndex"));
    FInsertIndex->setToolTip(QStringLiteral("Insert Column"));
    FDeleteIndex = new QPushButton(QStringLiteral("De&lete Index"), FIndexesPage);
    FDeleteIndex->setObjectName(QStringLiteral("btnDeleteIndex"));
    FDeleteIndex->setToolTip(QStringLiteral("Delete Column"));
    indexButtons->addWidget(FInsertIndex);
    indexButtons->addWidget(FDeleteIndex);
    indexButtons->addStretch(1);
    indexesLayout->addLayout(indexButtons);
    FIndexes = NewGrid(
        FIndexesPage, "grdIndexes",
        {QStringLiteral("Index Name"), QStringLiteral("Columns"), QStringLiteral("Index Type")});
    // A fixed pick list, so an index's kind can only be UNIQUE or NON_UNIQUE.
    auto* kinds = new TComboDelegate(false, FIndexes);
    kinds->Items = {QStringLiteral("UNIQUE"), QStringLiteral("NON_UNIQUE")};
    FIndexes->setItemDelegateForColumn(TTableDesign::ifKind, kinds);
    FIndexes->horizontalHeader()->setSectionResizeMode(TTableDesign::ifColumns,
                                                       QHeaderView::Stretch);
    FIndexes->setColumnWidth(TTableDesign::ifName, fontMetrics().averageCharWidth() * 24);
    FIndexes->setColumnWidth(TTableDesign::ifKind, fontMetrics().averageCharWidth() * 16);
    indexesLayout->addWidget(FIndexes, 1);
    FPages->addTab(FIndexesPage, QStringLiteral("Indexes"));
    FPanels->addWidget(FPages);

    // The SQL page shows the built statements and is set to the viewer style.
    FSql = new TCodeEditor(FPanels, THighlight::Sql);
    FSql->setObjectName(QStringLiteral("edtSql"));
    FSql->setAccessibleName(QStringLiteral("SQL"));
    FSql->SetViewerStyle();
    FPanels->addWidget(FSql);
    main->addWidget(FPanels, 1);

    connect(FInsertColumn, &QPushButton::clicked, this, [this] { InsertRow(FColumns); });
    connect(FDeleteColumn, &QPushButton::clicked, this, [this] {
        DeleteRow(FColumns, QStringLiteral("Please select the COLUMN you want to delete."));
    });
    connect(FInsertIndex, &QPushButton::clicked, this, [this] { InsertRow(FIndexes); });
    connect(FDeleteIndex, &QPushButton::clicked, this, [this] {
        DeleteRow(FIndexes, QStringLiteral("Please select the INDEX you want to delete."));
    });

    // 3. The view switch on the left, OK and Cancel on the right.
    auto* bottom = new QHBoxLayout();
    FView = new QToolButton(this);
    FView->setObjectName(QStringLiteral("btnView"));
    // The button names the view a click shows, not the one already shown.
    FView->setText(QStringLiteral("View SQL"));
    FView->setToolTip(QStringLiteral("View SQL / View Form"));
    FView->setPopupMode(QToolButton::MenuButtonPopup);
    FView->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* viewMenu = new QMenu(FView);
    viewMenu->setObjectName(QStringLiteral("mnuView"));
    viewMenu->addAction(QStringLiteral("View SQL"), this, &TCreateTableDlg::ViewSql)
        ->setObjectName(QStringLiteral("actViewSql"));
    viewMenu->addAction(QStringLiteral("View Form"), this, &TCreateTableDlg::ViewForm)
        ->setObjectName(QStringLiteral("actViewForm"));
    FView->setMenu(viewMenu);
    // A click on the button toggles between the two views. The menu picks one view directly.
    connect(FView, &QToolButton::clicked, this, [this] { SqlShown() ? ViewForm() : ViewSql(); });
    bottom->addWidget(FView);
    bottom->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    FOk = buttons->button(QDialogButtonBox::Ok);
    FOk->setObjectName(QStringLiteral("btnOK"));
    FOk->setText(QStringLiteral("OK"));
    FCancel = buttons->button(QDialogButtonBox::Cancel);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    FCancel->setText(QStringLiteral("Cancel"));
    // OK is no default button: Enter in a grid cell ends the edit, not the dialog.
    FOk->setAutoDefault(false);
    FOk->setDefault(false);
    // Ok runs inside Guarded, as do the other steps that reach the dictionary or the creator.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Guarded([&] { Ok(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bottom->addWidget(buttons);
    main->addLayout(bottom);

    // One message form is kept and reused for the outcome of each creation attempt.
    FMessageForm = new TSqlMessageForm(this);
    resize(fontMetrics().averageCharWidth() * 110, fontMetrics().height() * 30);
}

TCreateTableDlg::~TCreateTableDlg() = default;

// A null dictionary, or one without schemas, hides the schema row, and ReadDesign then gives an
// empty schema. Otherwise the dictionary's SelectedSchema is chosen when it is listed, else its
// current schema. If that one is missing too, findText gives -1 and nothing is selected.
void TCreateTableDlg::SetDictionary(TDBDictionary* dictionary) {
    FDictionary = dictionary;
    FSchema->clear();
    const bool schemas = dictionary && dictionary->SupportsSchemas();
    FSchema->setVisible(schemas);
    FSchemaLabel->setVisible(schemas);
    if (!schemas) return;
    Guarded([&] {
        FSchema->addItems(dictionary->GetSchemas());
        QString schema = dictionary->SelectedSchema;
        if (schema.isEmpty() || FSchema->findText(schema) < 0)
            schema = dictionary->GetCurrentSchema();
        FSchema->setCurrentIndex(FSchema->findText(schema));
    });
}

// A null creator is stored, and the type list, modes and column visibility stay as they were. The
// steps that need a creator check FCreator first.
void TCreateTableDlg::SetTableCreator(TTableCreator* creator) {
    FCreator = creator;
    if (!creator) return;
    // The type column's delegate is the TComboDelegate set in the constructor. Its list now
    // follows the creator's type names.
    static_cast<TComboDelegate*>(FColumns->itemDelegateForColumn(TTableDesign::cfType))->Items =
        creator->TypeNames;
    FFieldType->clear();
    // Auto detect is always entry 0. SetSourceFields and FillFromTableInfo select index 0 to mean
    // that mode.
    FFieldType->addItem(TTableDesign::AutoDetectMode());
    FFieldType->addItems(creator->FieldTypeModes);
    FColumns->setColumnHidden(TTableDesign::cfDefault, !creator->ShowDefaultColumn());
    FColumns->setColumnHidden(TTableDesign::cfNotNull, !creator->ShowNotNullColumn());
    FColumns->setColumnHidden(TTableDesign::cfAutoInc, !creator->ShowAutoIncColumn());
    FPages->setTabVisible(FPages->indexOf(FIndexesPage), creator->ShowIndexes());
}

// An empty or unlisted schema leaves the current choice unchanged.
void TCreateTableDlg::SetSchema(const QString& schema) {
    if (schema.isEmpty()) return;
    const int at = FSchema->findText(schema);
    if (at >= 0) FSchema->setCurrentIndex(at);
}

void TCreateTableDlg::SetTableName(const QString& name) {
    // The name is normalised by the creator when one is set, and shown as given otherwise.
    FTableName->setText(FCreator ? FCreator->NormalizeTableName(name) : name);
}

// Starts from the widgets, so the schema and table name already entered stay. The proposed types
// are kept for later field type mode changes.
void TCreateTableDlg::SetSourceFields(const QStringList& fields) {
    TTableDesign design = ReadDesign();
    if (FCreator) design.FillFromSourceFields(*FCreator, fields);
    ShowDesign(design);
    FProposedTypes = design.ProposedTypes;
    FFieldType->setCurrentIndex(0);
    FPages->setCurrentIndex(0);
}

// Does nothing without a creator. The design is filled from the table info alone, and the schema
// is selected after it is shown.
void TCreateTableDlg::FillFromTableInfo(const TTableInfo& info) {
    if (!FCreator) return;
    TTableDesign design;
    design.FillFromTableInfo(*FCreator, info);
    ShowDesign(design);
    SetSchema(design.Schema);
    FProposedTypes = design.ProposedTypes;
    FFieldType->setCurrentIndex(0);
    FPages->setCurrentIndex(0);
}

// View-only hides the row buttons and Cancel, stops editing, and retitles the dialog. The rows are
// rewritten at the end because each check item's flags are fixed when the item is made.
void TCreateTableDlg::SetViewOnly(bool viewOnly) {
    FViewOnly = viewOnly;
    for (QPushButton* button : {FInsertColumn, FDeleteColumn, FInsertIndex, FDeleteIndex})
        button->setVisible(!viewOnly);
    FTableName->setReadOnly(viewOnly);
    FSchema->setEnabled(!viewOnly);
    FFieldType->setEnabled(!viewOnly);
    for (QTableWidget* grid : {FColumns, FIndexes})
        grid->setEditTriggers(viewOnly ? QAbstractItemView::NoEditTriggers
                                       : QAbstractItemView::AllEditTriggers);
    setWindowTitle(viewOnly ? QStringLiteral("View Table Struct") : QStringLiteral("Create Table"));
    FCancel->setVisible(!viewOnly);
    // The check boxes follow the mode.
    ShowDesign(ReadDesign());
}

TTableDesign TCreateTableDlg::ReadDesign() const {
    TTableDesign design;
    // A hidden schema combo, meaning a kind without schemas, gives an empty schema.
    design.Schema = FSchema->isHidden() ? QString() : FSchema->currentText();
    design.TableName = FTableName->text();
    design.ProposedTypes = FProposedTypes;
    for (int r = 0; r < FColumns->rowCount(); ++r) {
        TColumnDesign column;
        column.Name = CellText(FColumns, r, TTableDesign::cfName);
        column.DataType = CellText(FColumns, r, TTableDesign::cfType);
        column.DefaultValue = CellText(FColumns, r, TTableDesign::cfDefault);
        column.NotNull = CellChecked(FColumns, r, TTableDesign::cfNotNull);
        column.PrimaryKey = CellChecked(FColumns, r, TTableDesign::cfPrimaryKey);
        column.AutoInc = CellChecked(FColumns, r, TTableDesign::cfAutoInc);
        design.Columns.push_back(column);
    }
    for (int r = 0; r < FIndexes->rowCount(); ++r) {
        TIndexDesign index;
        index.Name = CellText(FIndexes, r, TTableDesign::ifName);
        index.Columns = CellText(FIndexes, r, TTableDesign::ifColumns);
        index.Kind = CellText(FIndexes, r, TTableDesign::ifKind);
        design.Indexes.push_back(index);
    }
    return design;
}

void TCreateTableDlg::WriteColumnRow(int row, const TColumnDesign& column) {
    // Blocks the grid's signals so that writing the Not Null item does not run ColumnChanged and
    // clear the key boxes the design asks for.
    const QSignalBlocker block(FColumns);
    FColumns->setItem(row, TTableDesign::cfName, TextItem(column.Name));
    FColumns->setItem(row, TTableDesign::cfType, TextItem(column.DataType));
    FColumns->setItem(row, TTableDesign::cfDefault, TextItem(column.DefaultValue));
    FColumns->setItem(row, TTableDesign::cfNotNull, CheckItem(column.NotNull, !FViewOnly));
    FColumns->setItem(row, TTableDesign::cfPrimaryKey, CheckItem(column.PrimaryKey, !FViewOnly));
    FColumns->setItem(row, TTableDesign::cfAutoInc, CheckItem(column.AutoInc, !FViewOnly));
}

void TCreateTableDlg::WriteIndexRow(int row, const TIndexDesign& index) {
    FIndexes->setItem(row, TTableDesign::ifName, TextItem(index.Name));
    FIndexes->setItem(row, TTableDesign::ifColumns, TextItem(index.Columns));
    FIndexes->setItem(row, TTableDesign::ifKind, TextItem(index.Kind));
}

// setRowCount adds or drops rows to match the design, and every row is then rewritten, so no stale
// cells remain.
void TCreateTableDlg::ShowDesign(const TTableDesign& design) {
    FTableName->setText(design.TableName);
    {
        const QSignalBlocker block(FColumns);
        FColumns->setRowCount(int(design.Columns.size()));
        for (size_t r = 0; r < design.Columns.size(); ++r)
            WriteColumnRow(int(r), design.Columns[r]);
    }
    FIndexes->setRowCount(int(design.Indexes.size()));
    for (size_t r = 0; r < design.Indexes.size(); ++r) WriteIndexRow(int(r), design.Indexes[r]);
}

void TCreateTableDlg::InsertRow(QTableWidget* grid) {
    // After the selected row (the last one when the selection lies beyond it), at the top
    // of an empty grid, at the end when nothing is selected.
    int current = grid->currentRow();
    // Example with 3 rows: current row 1 inserts at 2, no current row (-1) inserts at 3, and an
    // empty grid inserts at 0. A current row past the end counts as the last row.
    if (current >= grid->rowCount()) current = grid->rowCount() - 1;
    const int row = grid->rowCount() == 0 ? 0 : (current < 0 ? grid->rowCount() : current + 1);
    grid->insertRow(row);
    if (grid == FColumns)
        WriteColumnRow(row, TColumnDesign());
    else
        WriteIndexRow(row, TIndexDesign{QString(), QString(), QStringLiteral("NON_UNIQUE")});
    // The new row's first cell becomes current and the grid takes focus, so the user can type the
    // name at once.
    grid->setCurrentCell(row, 0);
    grid->setFocus();
}

// Deleting needs both a current row and a selected cell. Otherwise the message asks the user to
// pick one. An empty grid returns without a message.
void TCreateTableDlg::DeleteRow(QTableWidget* grid, const QString& message) {
    if (grid->rowCount() == 0) return;
    int current = grid->currentRow();
    if (current >= grid->rowCount()) current = grid->rowCount() - 1;
    if (current < 0 || grid->selectedItems().isEmpty()) {
        Messages().Show(message);
        return;
    }
    grid->removeRow(current);
}

void TCreateTableDlg::ColumnChanged(int row, int column) {
    // A column that may hold nulls is neither key nor auto increment.
    if (column != TTableDesign::cfNotNull || CellChecked(FColumns, row, column)) return;
    // The block keeps these two changes from calling this method again.
    const QSignalBlocker block(FColumns);
    for (int c : {TTableDesign::cfPrimaryKey, TTableDesign::cfAutoInc})
        if (QTableWidgetItem* item = FColumns->item(row, c)) item->setCheckState(Qt::Unchecked);
}

// Reads the whole design, including the proposed types, so the mode can derive each column's type.
// Only the type column is written back, and other edits stay as typed.
void TCreateTableDlg::FieldTypeModeChosen(int index) {
    TTableDesign design = ReadDesign();
    design.ApplyFieldTypeMode(FFieldType->itemText(index));
    const QSignalBlocker block(FColumns);
    for (size_t r = 0; r < design.Columns.size(); ++r)
        FColumns->item(int(r), TTableDesign::cfType)->setText(design.Columns[r].DataType);
}

bool TCreateTableDlg::SqlShown() const {
    return FPanels->currentWidget() == FSql;
}

// The view switches first. Without a creator the SQL page keeps its last text.
void TCreateTableDlg::ViewSql() {
    FView->setText(QStringLiteral("View Form"));
    FPanels->setCurrentWidget(FSql);
    if (!FCreator) return;
    Guarded([&] {
        TTableInfo info;
        ReadDesign().ToTableInfo(info);
        // The creator gets a pointer to the local info only for this build and is reset to null
        // before that info goes out of scope.
        FCreator->SetTableInfo(&info);
        FCreator->BuildSql();
        FCreator->SetTableInfo(nullptr);
        FSql->setText(FCreator->GetSql());
    });
}

void TCreateTableDlg::ViewForm() {
    FView->setText(QStringLiteral("View SQL"));
    FPanels->setCurrentWidget(FPages);
}

// Returns to the form view so the field in fault is visible. Then it selects the page and focuses
// the field; Row and Field are grid coordinates.
void TCreateTableDlg::ShowFault(const TTableDesign::TFault& fault) {
    ViewForm();
    Messages().ShowError(fault.Message);
    switch (fault.Where) {
        case TTableDesign::TFault::TableName:
            FTableName->setFocus();
            FTableName->selectAll();
            break;
        case TTableDesign::TFault::NoColumns:
            FPages->setCurrentIndex(0);
            FColumns->setFocus();
            break;
        case TTableDesign::TFault::ColumnCell:
            FPages->setCurrentIndex(0);
            FColumns->setCurrentCell(fault.Row, fault.Field);
            FColumns->setFocus();
            break;
        case TTableDesign::TFault::IndexCell:
            FPages->setCurrentWidget(FIndexesPage);
            FIndexes->setCurrentCell(fault.Row, fault.Field);
            FIndexes->setFocus();
            break;
        case TTableDesign::TFault::None:
            break;
    }
}

void TCreateTableDlg::Ok() {
    // A view-only dialog has nothing to create, so OK just closes it.
    if (FViewOnly) {
        accept();
        return;
    }
    // A cell still being edited counts: its editor hands its text over as it loses focus.
    FOk->setFocus();
    // Without a creator, OK does nothing and the dialog stays open.
    if (!FCreator) return;
    const TTableDesign design = ReadDesign();
    // Validate returns a fault that tests true only when the design is invalid. The first fault
    // found is shown and nothing is run.
    if (const TTableDesign::TFault fault = design.Validate(*FCreator)) {
        ShowFault(fault);
        return;
    }
    // If creation fails the dialog stays open with the design intact, so the user can correct it
    // and press OK again.
    if (CreateTable()) {
        FCreated = true;
        FCreatedTableName = design.TableName.trimmed();
        accept();
    }
}

// Builds and runs the statements. An exception is turned into text, so the creator's table info is
// cleared on every path. The outcome and the statements are then shown in the message form.
// Returns whether the table itself was created.
bool TCreateTableDlg::CreateTable() {
    // 1. The design to the creator, which builds the statements and runs them.
    TTableInfo info;
    ReadDesign().ToTableInfo(info);
    FCreator->SetTableInfo(&info);
    bool created = false;
    QString error;
    try {
        FCreator->BuildSql();
        created = FCreator->Execute();
    } catch (const std::exception& e) {
        error = ExceptionMessage(e);
    }
    FCreator->SetTableInfo(nullptr);
    // The object tree shows the new table (the dialog may have been opened by the wizard).
    if (created) TSchemaChanges::Tell();
    // 2. The outcome above the statements that ran.
    QString message =
        created ? QStringLiteral("Table created.") : QStringLiteral("Table create failed.");
    // A failed index does not undo a created table. It is added to the message, and the form shows
    // the outcome as a failure.
    if (created && !FCreator->FailedIndex.isEmpty())
        message += QStringLiteral("\nThe index ") + FCreator->FailedIndex +
                   QStringLiteral(" could not be created: ") + FCreator->IndexError;
    if (!error.isEmpty()) message += u'\n' + error;
    FMessageForm->SetMessage(message, !created || !FCreator->FailedIndex.isEmpty());
    FMessageForm->SetSql(FCreator->GetSql());
    FMessageForm->exec();
    return created;
}

// Resets the outcome and always opens on the form's first page with the table name focused. A
// view-only run always returns false, even when closed with OK.
bool TCreateTableDlg::Execute() {
    FCreated = false;
    FCreatedTableName.clear();
    ViewForm();
    FPages->setCurrentIndex(0);
    FTableName->setFocus();
    const int result = exec();
    return !FViewOnly && result == QDialog::Accepted && FCreated;
}
