#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TCreateTableDlg;
class TDBDictionary;
class TDBObjectFactory;
class TUniSqlExecutor;

// The database object tree of the main window with its schema box and context menu: the
// root (the database, or the schema picked), "Tables (n)" and "Views (m)" with the names
// the dictionary gives, in its order. All objects are loaded when the tree is filled or
// refreshed.
class TDBObjectView : public QObject {
    Q_OBJECT
public:
    // What a node is (kept in the node's data, so that captions may change).
    enum TNodeKind { nkRoot = 0, nkTables = 1, nkViews = 2, nkTable = 3, nkView = 4 };

    TDBObjectView(QTreeWidget* tree, QLabel* schemaLabel, QComboBox* schemaBox, QMenu* menu,
                  QObject* parent);
    ~TDBObjectView() override;

    // The commands of the tree menu that are not the view's own (the two imports); the
    // view's five entries go in front of them when the tree is first filled.
    void SetImportActions(const QList<QAction*>& actions);
    // "View Table Data": opens a window on the statement.
    std::function<void(const QString& sql)> OnViewData;

    // After logon.
    void Fill(TDBObjectFactory* factory);
    // After logoff: no schemas, no nodes, the entries disabled.
    void Clear();
    void Refresh();

    // The schema box's text (empty while hidden).
    QString Schema() const;
    // The selected table or view (empty when none), and whether it is a table.
    QString SelectedObject() const;
    bool IsTableSelected() const;

    QAction* RefreshAction() const { return FRefresh; }
    QAction* CreateTableAction() const { return FCreateTable; }
    QAction* DropTableAction() const { return FDropTable; }
    QAction* ViewStructAction() const { return FViewStruct; }
    QAction* ViewDataAction() const { return FViewData; }
    // The dialog of "View Table Struct", made once and refilled each time (null before).
    TCreateTableDlg* StructDialog() const { return FStructDialog; }

    void CreateTable();
    void DropTable();
    void ViewTableStruct();
    void ViewTableData();

private:
    void SchemaChosen(int index);
    void SelectionChanged();
    QTreeWidgetItem* Category(TNodeKind kind) const;
    void FillCategory(TNodeKind kind, const QStringList& names);
    QAction* NewEntry(const QString& caption, const QString& hint, const char* name,
                      void (TDBObjectView::*slot)());

    QTreeWidget* FTree;
    QLabel* FSchemaLabel;
    QComboBox* FSchemaBox;
    QMenu* FMenu;
    QList<QAction*> FImportActions;
    bool FEntriesAdded = false;
    QAction* FRefresh = nullptr;
    QAction* FCreateTable = nullptr;
    QAction* FDropTable = nullptr;
    QAction* FViewStruct = nullptr;
    QAction* FViewData = nullptr;
    TDBObjectFactory* FFactory = nullptr;
    TDBDictionary* FDictionary = nullptr;
    std::unique_ptr<TUniSqlExecutor> FExecutor;
    TCreateTableDlg* FStructDialog = nullptr;
};
