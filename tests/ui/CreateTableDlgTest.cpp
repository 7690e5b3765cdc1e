// The create-table dialog without a server: its checks in their order (each message with
// the focus on what it concerns), the field type mode, the grid rules, and through the main
// window on a SQLite file: a table created with a key and an index, the statement shown
// by "View SQL" being the one that runs, view mode, and an index that fails.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "app/UTavrine2.h"
#include "db/UDBObjectFactory.h"
#include "db/db2/UDB2TableCreator.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "db/sqlite/USqliteTableCreator.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/common/UCodeEditor.h"
#include "ui/createtable/UCreateTableDlg.h"
#include "ui/mainwindow/UDBObjectView.h"
#include "ui/mainwindow/UMainForm.h"
#include "ui/query/USqlMessageForm.h"

namespace {

// Leaves DefaultValue and the other fields at their defaults; callers that need a default set it
// afterwards, as the main-form test does for NOTE.
TColumnDesign Column(const QString& name, const QString& type, bool key = false,
                     bool notNull = false) {
    TColumnDesign column;
    column.Name = name;
    column.DataType = type;
    column.PrimaryKey = key;
    column.NotNull = notNull;
    return column;
}

// A design every check accepts.
TTableDesign ValidDesign() {
    // The check cases change one thing of this design. They rely on it having two columns (ID as a
    // not-null key, ITEM) and exactly one index, IX_ITEM, over ITEM.
    TTableDesign design;
    design.TableName = QStringLiteral("ORDERS");
    design.Columns = {Column(QStringLiteral("ID"), QStringLiteral("integer"), true, true),
                      Column(QStringLiteral("ITEM"), QStringLiteral("varchar(40)"))};
    design.Indexes = {
        {QStringLiteral("IX_ITEM"), QStringLiteral("ITEM"), QStringLiteral("UNIQUE")}};
    return design;
}

// A cell that has no item reads as an empty string rather than dereferencing null, so empty cells
// can be compared directly.
QString Cell(QTableWidget* grid, int row, int column) {
    return grid->item(row, column) ? grid->item(row, column)->text() : QString();
}

// A cell that has no item counts as unchecked.
bool Checked(QTableWidget* grid, int row, int column) {
    return grid->item(row, column) && grid->item(row, column)->checkState() == Qt::Checked;
}

// Each test gets a fresh SQLite file that already holds table orders and index ix_item. The
// view-mode test and the catalogue comparisons depend on exactly these objects.
class CreateTableDlgTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        Database = Files.File(QStringLiteral("shop.db"));
        std::unique_ptr<TUniConnection> connection(
            TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
        connection->Database = Database;
        connection->Connect();
        // The declarations are what view mode later reads back: id as key (grid column 4), item as
        // not null (column 3), price with default 0 (column 2).
        connection->ExecSQL(
            QStringLiteral("create table orders (id integer primary key, item text not null, "
                           "price decimal(10,2) default 0)"));
        connection->ExecSQL(QStringLiteral("create index ix_item on orders (item)"));
        App();
    }

    void ShowAndLogon(TMainForm& form) {
        TModalAnswers answers;
        AnswerLogon(answers, QStringLiteral("Sqlite"), {{QStringLiteral("edtDatabase"), Database}});
        answers.ThenReject(QStringLiteral("StartTaskDlg"));
        form.show();
        ASSERT_TRUE(answers.WaitUntilAnswered());
        // Lets the events queued after the logon run before the test touches the tree or the
        // actions.
        QTest::qWait(50);
    }

    // The names of the file's tables and indexes, "table:name" or "index:name".
    QStringList Catalogue() {
        // A separate connection reads what is in the file itself, independent of the main form's
        // connection.
        std::unique_ptr<TUniConnection> connection(
            TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
        connection->Database = Database;
        connection->Connect();
        TUniQuery q(connection.get());
        // LIKE 'sqlite%' drops SQLite's internal objects. Ordering by type puts "index" rows
        // before "table" rows, and the binary order puts uppercase first. For example,
        // "index:IX_ITEM_STOCK" comes before "index:ix_item", and "table:STOCK" before
        // "table:orders".
        q.SetSQL(
            QStringLiteral("select type || ':' || name from sqlite_master "
                           "where name not like 'sqlite%' order by type, name"));
        q.Open();
        QStringList names;
        for (; !q.Eof(); q.Next()) names << q.Fields(0)->AsString();
        return names;
    }

    // Takes the first child of the tree's first top-level item as the folder of tables. Returns
    // nullptr when no child there has that exact text.
    QTreeWidgetItem* TableNode(TMainForm& form, const QString& name) {
        auto* tree = Find<QTreeWidget>(&form, QStringLiteral("tvDatabase"));
        QTreeWidgetItem* tables = tree->topLevelItem(0)->child(0);
        for (int i = 0; i < tables->childCount(); ++i)
            if (tables->child(i)->text(0) == name) return tables->child(i);
        return nullptr;
    }

    TTestDir Files;
    QString Database;
};

// Each check in its order: the first that fails shows its message and puts the focus on
// what it concerns (a grid cell on its page).
TEST_F(CreateTableDlgTest, EachCheckNamesTheFaultAndFocusesIt) {
    TDB2TableCreator creator;  // the kind with types that cannot be keys
    TCreateTableDlg dialog;
    dialog.SetTableCreator(&creator);
    dialog.show();
    dialog.activateWindow();
    auto* columns = Find<QTableWidget>(&dialog, QStringLiteral("grdColumns"));
    auto* indexes = Find<QTableWidget>(&dialog, QStringLiteral("grdIndexes"));
    auto* tableName = Find<QLineEdit>(&dialog, QStringLiteral("edtTableName"));
    // Row and Field stay -1 for checks whose focus is a plain widget; then no grid cell is
    // compared.
    struct TCase {
        const char* Message;
        std::function<void(TTableDesign&)> Change;
        QWidget* Focus;
        int Row = -1;
        int Field = -1;
    };
    // The messages give 1-based rows, while Row is 0-based. "Row: 2" means Row 1. The duplicate "
    // ID " is matched to "ID" after trimming, and the focus goes to its own row, index 2, reported
    // as row 3.
    const TCase cases[] = {
        {"Please input Table Name", [](TTableDesign& d) { d.TableName = QStringLiteral("  "); },
         tableName},
        {"Table Name can not contain char \"   \".",
         [](TTableDesign& d) { d.TableName = QStringLiteral("MY ORDERS"); }, tableName},
        {"No Field, Please add", [](TTableDesign& d) { d.Columns.clear(); }, columns},
        {"Please input Field Name, Row: 2", [](TTableDesign& d) { d.Columns[1].Name = " "; },
         columns, 1, 0},
        {"Field Name can not contain char \" - \". Row: 1",
         [](TTableDesign& d) { d.Columns[0].Name = "A-B"; }, columns, 0, 0},
        {"can not set primary key to data type clob",
         [](TTableDesign& d) { d.Columns[1] = Column("NOTE", "clob", true); }, columns, 1, 4},
        {"Duplicate column name \"ID\" at row 1 and row 3",
         [](TTableDesign& d) { d.Columns.push_back(Column(" ID ", "integer")); }, columns, 2, 0},
        {"Please select Data Type, Row: 2", [](TTableDesign& d) { d.Columns[1].DataType = ""; },
         columns, 1, 1},
        {"Please input Index Name, Row: 1", [](TTableDesign& d) { d.Indexes[0].Name = ""; },
         indexes, 0, 0},
        {"Index Name can not contain char \"   \". Row: 1",
         [](TTableDesign& d) { d.Indexes[0].Name = "IX ITEM"; }, indexes, 0, 0},
        {"Duplicate index name \"IX_ITEM\" at row 1 and row 2",
         [](TTableDesign& d) {
             // A second index with the same name: the focus lands on the later of the two, row
             // index 1.
             d.Indexes.push_back({"IX_ITEM", "ID", "NON_UNIQUE"});
         },
         indexes, 1, 0},
        {"Please input Columns, Row: 1", [](TTableDesign& d) { d.Indexes[0].Columns = " "; },
         indexes, 0, 1},
    };
    // Every case starts from a fresh valid design on the same dialog. Messages are cleared before
    // OK, so exactly one message is expected, and a failed check must leave the dialog open.
    for (const TCase& c : cases) {
        TTableDesign design = ValidDesign();
        c.Change(design);
        dialog.ShowDesign(design);
        Messages->Clear();
        Click(&dialog, QStringLiteral("btnOK"));
        EXPECT_EQ(Messages->Texts(), QStringList{QString::fromUtf8(c.Message)});
        EXPECT_TRUE(dialog.isVisible()) << c.Message;
        EXPECT_EQ(dialog.focusWidget(), c.Focus) << c.Message;
        if (c.Row >= 0) {
            // The cast holds because every case with a row has a grid as its Focus. The visibility
            // check shows that the grid's page was brought forward.
            auto* grid = static_cast<QTableWidget*>(c.Focus);
            EXPECT_EQ(grid->currentRow(), c.Row) << c.Message;
            EXPECT_EQ(grid->currentColumn(), c.Field) << c.Message;
            EXPECT_TRUE(grid->isVisible()) << c.Message;
        }
    }
    SaveWindowPicture(&dialog, QStringLiteral("create-table-check"));
}

// Proposed fields get the creator's names; a fixed field type and then "Auto Detect";
// clearing "Not Null" clears the key and the auto increment; the insert and delete rules.
TEST_F(CreateTableDlgTest, FieldTypeModeNotNullAndTheRowButtons) {
    TDB2TableCreator creator;
    TCreateTableDlg dialog;
    dialog.SetTableCreator(&creator);
    // The expected names are ORDER_ID and, for the clashing second field, ORDER_ID_2, then ITEM.
    // The field with nothing after '=' gets the creator's default type.
    dialog.SetSourceFields({QStringLiteral("order id=integer"), QStringLiteral("Order.Id=bigint"),
                            QStringLiteral("items.item=")});
    dialog.show();
    auto* columns = Find<QTableWidget>(&dialog, QStringLiteral("grdColumns"));
    ASSERT_EQ(columns->rowCount(), 3);
    EXPECT_EQ(QStringList({Cell(columns, 0, 0), Cell(columns, 1, 0), Cell(columns, 2, 0)}),
              QStringList({"ORDER_ID", "ORDER_ID_2", "ITEM"}));
    EXPECT_EQ(Cell(columns, 2, 1), creator.DefaultType);

    auto* mode = Find<QComboBox>(&dialog, QStringLiteral("cbbFieldType"));
    EXPECT_EQ(mode->itemText(0), QStringLiteral("Auto Detect"));
    const int clob = mode->findText(QStringLiteral("clob"));
    ASSERT_GE(clob, 0);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // test emits it as a user's pick would.
    mode->setCurrentIndex(clob);
    Q_EMIT mode->activated(clob);
    EXPECT_EQ(Cell(columns, 0, 1), QStringLiteral("clob"));
    EXPECT_EQ(Cell(columns, 1, 1), QStringLiteral("clob"));
    // Going back to "Auto Detect" restores each row's type from its source field, including the
    // default type for the field that had none.
    mode->setCurrentIndex(0);
    Q_EMIT mode->activated(0);
    EXPECT_EQ(QStringList({Cell(columns, 0, 1), Cell(columns, 1, 1), Cell(columns, 2, 1)}),
              QStringList({"integer", "bigint", creator.DefaultType}));

    // Columns 3, 4 and 5 are Not Null, the key and auto increment. Clearing Not Null last must
    // clear the other two.
    columns->item(0, 3)->setCheckState(Qt::Checked);
    columns->item(0, 4)->setCheckState(Qt::Checked);
    columns->item(0, 5)->setCheckState(Qt::Checked);
    columns->item(0, 3)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(Checked(columns, 0, 4));
    EXPECT_FALSE(Checked(columns, 0, 5));

    // Insert goes after the selected row; Delete without a selection asks for one.
    columns->setCurrentCell(0, 0);
    Click(&dialog, QStringLiteral("btnInsertColumn"));
    ASSERT_EQ(columns->rowCount(), 4);
    EXPECT_EQ(Cell(columns, 1, 0), QString());
    EXPECT_EQ(Cell(columns, 2, 0), QStringLiteral("ORDER_ID_2"));
    Click(&dialog, QStringLiteral("btnDeleteColumn"));
    EXPECT_EQ(columns->rowCount(), 3);
    // Both the selection and the current cell are cleared, so no row counts as chosen for Delete.
    columns->clearSelection();
    columns->setCurrentCell(-1, -1);
    Click(&dialog, QStringLiteral("btnDeleteColumn"));
    EXPECT_EQ(Messages->Texts(), QStringList{"Please select the COLUMN you want to delete."});
    EXPECT_EQ(columns->rowCount(), 3);

    auto* indexes = Find<QTableWidget>(&dialog, QStringLiteral("grdIndexes"));
    Messages->Clear();
    // With no index rows, Delete neither asks for a selection nor shows anything.
    Click(&dialog, QStringLiteral("btnDeleteIndex"));  // empty grid: nothing
    EXPECT_TRUE(Messages->Texts().isEmpty());
    Click(&dialog, QStringLiteral("btnInsertIndex"));
    ASSERT_EQ(indexes->rowCount(), 1);
    // A newly inserted index row defaults to NON_UNIQUE.
    EXPECT_EQ(Cell(indexes, 0, 2), QStringLiteral("NON_UNIQUE"));
    indexes->clearSelection();
    indexes->setCurrentCell(-1, -1);
    Click(&dialog, QStringLiteral("btnDeleteIndex"));
    EXPECT_EQ(Messages->Texts(), QStringList{"Please select the INDEX you want to delete."});
}

// The tree's "Create Table": a table with a key and an index; "View SQL" shows what then
// runs, the message window shows it with "Table created.", the catalogue has both, and the
// tree the new table.
TEST_F(CreateTableDlgTest, CreatesATableWithAKeyAndAnIndexOnSqlite) {
    TMainForm form;
    ShowAndLogon(form);
    QString shown, executed, message;
    TModalAnswers answers;
    // The answers are taken in order: the create dialog first, then the message form that its OK
    // opens.
    answers.Then(QStringLiteral("CreateTableDlg"), [&](QDialog* dialog) {
        auto* dlg = qobject_cast<TCreateTableDlg*>(dialog);
        // The schema chooser is hidden for this SQLite connection.
        EXPECT_FALSE(Find<QComboBox>(dialog, QStringLiteral("cbbSchema"))->isVisible());
        TTableDesign design = ValidDesign();
        // A name containing a space would fail the name check. It passes only because the edit box
        // is overwritten with STOCK after ShowDesign, so the name is taken from the edit.
        design.TableName = QStringLiteral("Stock Items");
        design.Columns.push_back(Column(QStringLiteral("NOTE"), QStringLiteral("text")));
        // The apostrophe must come out doubled in the generated SQL, as 'it''s new', which is
        // checked below.
        design.Columns.back().DefaultValue = QStringLiteral("it's new");
        dlg->ShowDesign(design);
        Find<QLineEdit>(dialog, QStringLiteral("edtTableName"))->setText(QStringLiteral("STOCK"));
        // The switch names the view a click shows.
        auto* view = Find<QToolButton>(dialog, QStringLiteral("btnView"));
        EXPECT_EQ(view->text(), "View SQL");
        // After switching to the SQL view the button names the other view, "View Form".
        Find<QAction>(dialog, QStringLiteral("actViewSql"))->trigger();
        EXPECT_EQ(view->text(), "View Form");
        shown = Find<TCodeEditor>(dialog, QStringLiteral("edtSql"))->text();
        SaveWindowPicture(dialog, QStringLiteral("create-table-sql"));
        // Clicks a few pixels from the button's left edge, on its face, so the click toggles the
        // view.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(4, view->height() / 2));
        EXPECT_EQ(view->text(), "View SQL");
        EXPECT_TRUE(Find<QWidget>(dialog, QStringLiteral("grdColumns"))->isVisible());
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(4, view->height() / 2));
        EXPECT_EQ(view->text(), "View Form");
        Find<QAction>(dialog, QStringLiteral("actViewForm"))->trigger();
        SaveWindowPicture(dialog, QStringLiteral("create-table-form"));
        ExpectNothingCut(dialog);
        // OK is pressed from the form view. The statement it runs must still equal the one
        // captured from the SQL view.
        Click(dialog, QStringLiteral("btnOK"));
    });
    answers.Then(QStringLiteral("SqlMessageForm"), [&](QDialog* dialog) {
        auto* messageForm = qobject_cast<TSqlMessageForm*>(dialog);
        message = messageForm->Message();
        executed = messageForm->Sql();
        SaveWindowPicture(dialog, QStringLiteral("create-table-message"));
        Click(dialog, QStringLiteral("btnClose"));
    });
    Find<QAction>(&form, QStringLiteral("actCreateTable"))->trigger();
    ASSERT_TRUE(answers.WaitUntilAnswered());
    EXPECT_EQ(message, QStringLiteral("Table created."));
    EXPECT_EQ(executed, shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("PRIMARY KEY"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("'it''s new'"))) << shown.toStdString();
    // The index was created as IX_ITEM_STOCK, not IX_ITEM, and the table's name is STOCK. The
    // file's original objects are unchanged.
    EXPECT_EQ(Catalogue(),
              QStringList({"index:IX_ITEM_STOCK", "index:ix_item", "table:STOCK", "table:orders"}));
    // The main form's tree must list the new table without a manual refresh.
    EXPECT_TRUE(TableNode(form, QStringLiteral("STOCK")));
    EXPECT_TRUE(Messages->Texts().isEmpty()) << Messages->Texts().join(u'\n').toStdString();
}

// An index that fails once the table exists: the message names it, the dialog closes as
// created; a table that fails keeps the dialog open with the database's message.
TEST_F(CreateTableDlgTest, AFailingIndexEndsAsCreatedAndAFailingTableKeepsTheDialog) {
    TMainForm form;
    ShowAndLogon(form);
    QString message;
    bool failedShownInRed = false;
    TModalAnswers answers;
    answers.Then(QStringLiteral("CreateTableDlg"), [](QDialog* dialog) {
        TTableDesign design = ValidDesign();
        // orders was created in SetUp, so CREATE TABLE fails and the dialog must stay open.
        design.TableName = QStringLiteral("orders");  // exists: the table fails
        qobject_cast<TCreateTableDlg*>(dialog)->ShowDesign(design);
        Click(dialog, QStringLiteral("btnOK"));
    });
    answers.Then(QStringLiteral("SqlMessageForm"), [&](QDialog* dialog) {
        auto* messageForm = qobject_cast<TSqlMessageForm*>(dialog);
        message = messageForm->Message();
        failedShownInRed = messageForm->IsError();
        Click(dialog, QStringLiteral("btnClose"));
        // Still open: the design is corrected, with an index whose name is taken already.
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<TCreateTableDlg*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dlg);
            TTableDesign design = ValidDesign();
            design.TableName = QStringLiteral("ITEM");
            // ix_item already exists on orders. The table ITEM is created, then the index fails;
            // its name is used as given, with no table suffix.
            design.Indexes = {{"ix_item", "ITEM", "NON_UNIQUE"}};
            dlg->ShowDesign(design);
            Click(dlg, QStringLiteral("btnOK"));
        });
    });
    QString second;
    answers.Then(QStringLiteral("SqlMessageForm"), [&](QDialog* dialog) {
        second = qobject_cast<TSqlMessageForm*>(dialog)->Message();
        Click(dialog, QStringLiteral("btnClose"));
    });
    Find<QAction>(&form, QStringLiteral("actCreateTable"))->trigger();
    ASSERT_TRUE(answers.WaitUntilAnswered());
    EXPECT_TRUE(message.startsWith(QStringLiteral("Table create failed.\n")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("already exists"))) << message.toStdString();
    EXPECT_TRUE(failedShownInRed);
    EXPECT_TRUE(second.startsWith(
        QStringLiteral("Table created.\nThe index ix_item could not be created: ")))
        << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("already exists"))) << second.toStdString();
    // The failed index leaves no new index, and the catalogue gains only table ITEM.
    EXPECT_EQ(Catalogue(), QStringList({"index:ix_item", "table:ITEM", "table:orders"}));
    EXPECT_TRUE(TableNode(form, QStringLiteral("ITEM")));
}

// "View Table Struct": the table's columns, key and index, read-only; OK runs nothing.
TEST_F(CreateTableDlgTest, ViewModeShowsTheStructureAndChangesNothing) {
    TMainForm form;
    ShowAndLogon(form);
    auto* tree = Find<QTreeWidget>(&form, QStringLiteral("tvDatabase"));
    // The view action shows the structure of the table selected in the tree.
    tree->setCurrentItem(TableNode(form, QStringLiteral("orders")));
    // Snapshot to prove afterwards that OK in view mode ran nothing.
    const QStringList before = Catalogue();
    TModalAnswers answers;
    answers.Then(QStringLiteral("CreateTableDlg"), [](QDialog* dialog) {
        auto* columns = Find<QTableWidget>(dialog, QStringLiteral("grdColumns"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("View Table Struct"));
        ASSERT_EQ(columns->rowCount(), 3);
        // Names come back in the lowercase used by the CREATE TABLE in SetUp.
        EXPECT_EQ(Cell(columns, 0, 0), QStringLiteral("id"));
        EXPECT_TRUE(Checked(columns, 0, 4));
        EXPECT_EQ(Cell(columns, 1, 0), QStringLiteral("item"));
        EXPECT_TRUE(Checked(columns, 1, 3));
        EXPECT_EQ(Cell(columns, 2, 2), QStringLiteral("0"));
        auto* indexes = Find<QTableWidget>(dialog, QStringLiteral("grdIndexes"));
        // At least one index row is required; only the first is compared, against the ix_item
        // created in SetUp.
        ASSERT_GE(indexes->rowCount(), 1);
        EXPECT_EQ(Cell(indexes, 0, 0), QStringLiteral("ix_item"));
        EXPECT_EQ(Cell(indexes, 0, 1), QStringLiteral("item"));
        for (const char* button :
             {"btnInsertColumn", "btnDeleteColumn", "btnInsertIndex", "btnDeleteIndex"})
            EXPECT_FALSE(Find<QWidget>(dialog, QLatin1String(button))->isVisible()) << button;
        // Read-only means no edit trigger at all, not just hidden row buttons.
        EXPECT_EQ(columns->editTriggers(), QAbstractItemView::NoEditTriggers);
        SaveWindowPicture(dialog, QStringLiteral("view-table-struct"));
        Click(dialog, QStringLiteral("btnOK"));
    });
    Find<QAction>(&form, QStringLiteral("actViewTableStruct"))->trigger();
    ASSERT_TRUE(answers.WaitUntilAnswered());
    // An unchanged catalogue shows that OK in view mode executed nothing against the file.
    EXPECT_EQ(Catalogue(), before);
    EXPECT_TRUE(Messages->Texts().isEmpty()) << Messages->Texts().join(u'\n').toStdString();
}

}  // namespace
