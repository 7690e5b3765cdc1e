/*
 * Drives a database object tree from a dictionary. Fill binds a factory, sets up the schema box
 * and builds the root with its Tables and Views folders, and Refresh reloads both name lists. Node
 * kind and object name live in item data roles, so captions such as "Tables (12)" can change
 * freely. SelectionChanged keeps the five actions' enabled state and the dictionary's CurrentTable
 * in step with the selection, and Clear undoes Fill after logoff.
 */
#include "ui/mainwindow/UDBObjectView.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

#include "base/URttiUtil.h"
#include "db/UCreateTableCommand.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "db/UNewTableCreator.h"
#include "db/UTableCreator.h"
#include "db/UUniSqlExecutor.h"
#include "db/odbc/UUniConnection.h"
#include "ui/common/UErrorReport.h"
#include "ui/common/UGuiResources.h"
#include "ui/common/UMessageService.h"
#include "ui/createtable/UCreateTableDlg.h"

namespace {
// KindRole holds a TNodeKind on every node; NameRole holds the object name on table and view nodes
// only.
constexpr int KindRole = Qt::UserRole;
constexpr int NameRole = Qt::UserRole + 1;

// The wait cursor on the tree for as long as it lives.
struct TWaitCursor {
    // The cursor is restored when the scope ends, including during unwinding from a throw.
    explicit TWaitCursor(QWidget* widget) : Widget(widget) { Widget->setCursor(Qt::WaitCursor); }
    ~TWaitCursor() { Widget->unsetCursor(); }
    QWidget* Widget;
};

// Any kind other than nkTables yields the Views caption; e.g. (nkTables, 3) gives "Tables (3)".
QString CategoryCaption(TDBObjectView::TNodeKind kind, int count) {
    return (kind == TDBObjectView::nkTables ? QStringLiteral("Tables (")
                                            : QStringLiteral("Views (")) +
           QString::number(count) + u')';
}
}  // namespace

TDBObjectView::TDBObjectView(QTreeWidget* tree, QLabel* schemaLabel, QComboBox* schemaBox,
                             QMenu* menu, QObject* parent)
    : QObject(parent), FTree(tree), FSchemaLabel(schemaLabel), FSchemaBox(schemaBox), FMenu(menu) {
    // All five actions start disabled. Fill enables Refresh and Create Table, and SelectionChanged
    // enables the other three.
    FRefresh = NewEntry(QStringLiteral("Refresh"), QStringLiteral("Refresh Object Tree"),
                        "actRefresh", &TDBObjectView::Refresh);
    FCreateTable = NewEntry(QStringLiteral("Create Table"), QStringLiteral("Create New Table"),
                            "actCreateTable", &TDBObjectView::CreateTable);
    FDropTable = NewEntry(QStringLiteral("Drop Table"), QStringLiteral("Drop Table"),
                          "actDropTable", &TDBObjectView::DropTable);
    FViewStruct = NewEntry(QStringLiteral("View Table Struct"), QStringLiteral("View Table Struct"),
                           "actViewTableStruct", &TDBObjectView::ViewTableStruct);
    FViewData = NewEntry(QStringLiteral("View Table Data"), QStringLiteral("View Table Data"),
                         "actViewTableData", &TDBObjectView::ViewTableData);

    FTree->setHeaderHidden(true);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { FMenu->popup(FTree->viewport()->mapToGlobal(pos)); });
    connect(FTree, &QTreeWidget::itemSelectionChanged, this, &TDBObjectView::SelectionChanged);
    // A double-click on any node runs View Table Data; on the root or a folder this shows a
    // "select a table or view" message.
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this] { ViewTableData(); });
    // activated fires only on a user's choice, not on programmatic index changes, so Fill's own
    // setup does not reload the tree.
    connect(FSchemaBox, &QComboBox::activated, this, &TDBObjectView::SchemaChosen);
    // Stays disabled until Fill finds a kind with schemas.
    FSchemaBox->setEnabled(false);
}

TDBObjectView::~TDBObjectView() = default;

QAction* TDBObjectView::NewEntry(const QString& caption, const QString& hint, const char* name,
                                 void (TDBObjectView::*slot)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    action->setEnabled(false);
    // The member pointer is captured by value and called on this, so each action runs its own slot
    // without triggered's checked argument.
    connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return action;
}

void TDBObjectView::SetImportActions(const QList<QAction*>& actions) {
    FImportActions = actions;
    // Added to the menu now; Fill later inserts the view's own entries in front of the first of
    // these.
    FMenu->addActions(actions);
}

QString TDBObjectView::Schema() const {
    // isVisibleTo the parent tests the box's own visibility flag set by Fill, so it holds before
    // the window is shown; a kind without schemas gets an empty schema.
    return FSchemaBox->isVisibleTo(FSchemaBox->parentWidget()) ? FSchemaBox->currentText()
                                                               : QString();
}

void TDBObjectView::Fill(TDBObjectFactory* factory) {
    // 1. The factory and its dictionary; the view's own executor on the connection.
    FFactory = factory;
    FDictionary = factory->GetDictionary();
    // A fresh executor per Fill; assigning it destroys any previous one.
    FExecutor = std::make_unique<TUniSqlExecutor>(factory->GetConnection());
    // 2. The schema box, where the kind has schemas: the current schema selected.
    {
        // Blocked so that clearing and refilling the box sends no signals during setup.
        const QSignalBlocker block(FSchemaBox);
        FSchemaBox->clear();
        const bool schemas = FDictionary->SupportsSchemas();
        FSchemaBox->setVisible(schemas);
        FSchemaLabel->setVisible(schemas);
        if (schemas) {
            const QStringList list = FDictionary->GetSchemas();
            FSchemaBox->addItems(list);
            // indexOf gives -1 when the current schema is not in the list, which leaves no
            // selection and makes Schema() empty.
            FSchemaBox->setCurrentIndex(int(list.indexOf(FDictionary->GetCurrentSchema())));
            FSchemaBox->setEnabled(true);
        }
        // Set after the box is filled, so the dictionary's schema matches Schema(); it is empty
        // for kinds without schemas.
        FDictionary->SelectedSchema = Schema();
    }
    // 3. The nodes: the database, and under it the two categories.
    if (!FEntriesAdded) {
        QAction* before = FImportActions.isEmpty() ? nullptr : FImportActions.first();
        FMenu->insertActions(before, {FRefresh, FCreateTable, FDropTable, FViewStruct, FViewData});
        FMenu->insertSeparator(before);
        FEntriesAdded = true;
    }
    FTree->clear();
    // The root's caption is the connection's database name; SchemaChosen later replaces it with
    // the chosen schema.
    auto* root = new QTreeWidgetItem(FTree, {factory->GetConnection()->Database});
    root->setData(0, KindRole, nkRoot);
    root->setIcon(0, GlyphIcon(TGlyph::Database));
    root->setToolTip(0, factory->GetDictionary()->GetConnectionDescription());
    for (TNodeKind kind : {nkTables, nkViews}) {
        auto* category = new QTreeWidgetItem(root, {CategoryCaption(kind, 0)});
        category->setData(0, KindRole, kind);
        category->setIcon(0, GlyphIcon(TGlyph::Folder));
        // ShowIndicator keeps an expand arrow on each folder even when it has no children.
        category->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    // 4.
    Refresh();
    for (QAction* entry : {FRefresh, FCreateTable}) entry->setEnabled(true);
    SelectionChanged();
}

void TDBObjectView::Clear() {
    {
        const QSignalBlocker block(FSchemaBox);
        FSchemaBox->clear();
        FSchemaBox->setEnabled(false);
    }
    FTree->clear();
    for (QAction* entry : {FRefresh, FCreateTable, FDropTable, FViewStruct, FViewData})
        entry->setEnabled(false);
    // With FDictionary null, Refresh, SchemaChosen and the commands return at once until the next
    // Fill.
    FFactory = nullptr;
    FDictionary = nullptr;
    FExecutor.reset();
}

QTreeWidgetItem* TDBObjectView::Category(TNodeKind kind) const {
    // The only top-level item is the root, so a folder is found among its children by KindRole,
    // not by position or caption.
    QTreeWidgetItem* root = FTree->topLevelItem(0);
    if (!root) return nullptr;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->data(0, KindRole).toInt() == kind) return root->child(i);
    return nullptr;
}

void TDBObjectView::FillCategory(TNodeKind kind, const QStringList& names) {
    QTreeWidgetItem* category = Category(kind);
    if (!category) return;
    // takeChildren detaches the old nodes, and qDeleteAll frees them, since detached items are no
    // longer owned by the tree.
    qDeleteAll(category->takeChildren());
    const TNodeKind nodeKind = kind == nkTables ? nkTable : nkView;
    const QIcon icon = GlyphIcon(kind == nkTables ? TGlyph::Table : TGlyph::View);
    for (const QString& name : names) {
        auto* node = new QTreeWidgetItem(category, {name});
        node->setData(0, KindRole, nodeKind);
        node->setData(0, NameRole, name);
        node->setIcon(0, icon);
    }
    // The count comes from the list size; e.g. an empty list gives "Tables (0)".
    category->setText(0, CategoryCaption(kind, int(names.size())));
}

void TDBObjectView::Refresh() {
    if (!FDictionary) return;
    Guarded([&] {
        const TWaitCursor wait(FTree);
        const QString schema = Schema();
        // Both lists are asked before the tree changes, so that an error leaves it as it was.
        const QStringList tables = FDictionary->GetTables(schema);
        const QStringList views = FDictionary->GetViews(schema);
        FillCategory(nkTables, tables);
        FillCategory(nkViews, views);
        if (QTreeWidgetItem* root = FTree->topLevelItem(0)) root->setExpanded(true);
        FTree->scrollToTop();
    });
}

void TDBObjectView::SchemaChosen(int) {
    if (!FDictionary) return;
    if (QTreeWidgetItem* root = FTree->topLevelItem(0)) root->setText(0, Schema());
    // The dictionary gets the new schema before Refresh asks it for names.
    FDictionary->SelectedSchema = Schema();
    Refresh();
}

QString TDBObjectView::SelectedObject() const {
    const QList<QTreeWidgetItem*> items = FTree->selectedItems();
    if (items.isEmpty()) return QString();
    const int kind = items.first()->data(0, KindRole).toInt();
    // Only table and view nodes carry a name; selecting the root or a folder yields an empty
    // string.
    return kind == nkTable || kind == nkView ? items.first()->data(0, NameRole).toString()
                                             : QString();
}

bool TDBObjectView::IsTableSelected() const {
    const QList<QTreeWidgetItem*> items = FTree->selectedItems();
    return !items.isEmpty() && items.first()->data(0, KindRole).toInt() == nkTable;
}

void TDBObjectView::SelectionChanged() {
    // FDictionary is checked first so every entry goes off after Clear; with a view node selected,
    // only View Table Data is enabled.
    const bool table = FDictionary && IsTableSelected();
    FDropTable->setEnabled(table);
    FViewStruct->setEnabled(table);
    // A folder node has no data to show.
    FViewData->setEnabled(FDictionary && !SelectedObject().isEmpty());
    // CurrentTable holds a table's name; a selected view or folder leaves it empty.
    if (FDictionary) FDictionary->CurrentTable = table ? SelectedObject() : QString();
}

void TDBObjectView::CreateTable() {
    if (!FFactory) return;
    // A null dialog factory means no create-table dialog is registered, so the user gets a notice
    // and nothing runs.
    if (!TCreateTableCommand::DialogFactory()) {
        ShowNotAvailable(QStringLiteral("The create-table dialog"));
        return;
    }
    Guarded([&] {
        TNewTableCreator creator(FFactory);
        creator.Execute(Schema());
    });
    // Refresh runs outside the guard, so the tree reloads whether the creator succeeded or failed.
    Refresh();
}

void TDBObjectView::DropTable() {
    if (!FDictionary) return;
    if (!IsTableSelected()) {
        Messages().Show(QStringLiteral("Please select a table."));
        return;
    }
    const QString table = SelectedObject();
    // Cancel leaves everything untouched.
    if (!Messages().AskOkCancel(QStringLiteral("Drop table ") + table + u'?')) return;
    bool dropped = false;
    Guarded([&] {
        FExecutor->Execute(FDictionary->GetDropTableSql(Schema(), table));
        // Set only once Execute returns, so an exception inside Guarded leaves it false.
        dropped = true;
    });
    // A failed drop leaves the tree as it was.
    if (dropped) Refresh();
}

void TDBObjectView::ViewTableStruct() {
    if (!FDictionary) return;
    if (!IsTableSelected()) {
        Messages().Show(QStringLiteral("Please select a table."));
        return;
    }
    Guarded([&] {
        const QString table = SelectedObject();
        // The table info is owned here and freed at the end of the lambda.
        std::unique_ptr<TTableInfo> info(FDictionary->GetTableInfo(Schema(), table));
        std::unique_ptr<TTableCreator> creator(TRttiUtil::CastOrRaise<TTableCreator>(
            TDBObjectFactory::CreateTableCreator(FFactory->GetKind()), QStringLiteral("TObject")));
        // Created once, with the tree's window as its parent so it is freed with that window;
        // later calls refill the same dialog.
        if (!FStructDialog) FStructDialog = new TCreateTableDlg(FTree->window());
        FStructDialog->SetViewOnly(true);
        FStructDialog->SetTableCreator(creator.get());
        FStructDialog->SetDictionary(FDictionary);
        FStructDialog->FillFromTableInfo(*info);
        FStructDialog->Execute();
        // The creator is freed at the end of the lambda, so the dialog's pointer to it is cleared
        // after use.
        FStructDialog->SetTableCreator(nullptr);
    });
}

void TDBObjectView::ViewTableData() {
    if (!FDictionary) return;
    const QString object = SelectedObject();
    if (object.isEmpty()) {
        Messages().Show(QStringLiteral("Please select a table or view."));
        return;
    }
    // The select statement is built and passed on only when a handler is set.
    if (OnViewData) OnViewData(FDictionary->GetSelectSql(Schema(), object));
}
