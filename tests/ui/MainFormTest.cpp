// The main window without a server: its menus and states, the logon to a SQLite file, the
// object tree, the tabs and their rules, the running guard, the start dialog, and the small
// dialogs.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>

#include "app/UTavrine2.h"
#include "base/UAppConfig.h"
#include "base/UAppFolders.h"
#include "base/UDebugHelper.h"
#include "base/UIniFile.h"
#include "db/UDBDictionary.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/UTableCreator.h"
#include "db/db2/UDB2UniProvider.h"
#include "db/odbc/UUniConnection.h"
#include "diagnostics/UUpdateCheck.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/common/UBackgroundJob.h"
#include "ui/mainwindow/UDBObjectView.h"
#include "ui/mainwindow/UMDIPager.h"
#include "ui/mainwindow/UMainForm.h"
#include "ui/query/UQueryResultModel.h"
#include "ui/query/USqlForm.h"

namespace {

// Work that runs until it is stopped (an import as the main window sees it).
struct TBusyJob {
    TBackgroundJob Job{QStringLiteral("The import")};
    std::atomic<bool> Stopped{false};
    TBusyJob() {
        Job.Start(
            [this] {
                while (!Stopped) QThread::msleep(5);
            },
            [this] { Stopped = true; });
    }
};

QString Plain(QString text) {
    return text.remove(u'&');
}

// The captions of a menu's entries, separators as "-".
QStringList MenuCaptions(QMenu* menu) {
    QStringList captions;
    for (QAction* action : menu->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : Plain(action->text()));
    return captions;
}

QTreeWidgetItem* Node(QTreeWidget* tree, const QStringList& path) {
    QTreeWidgetItem* item = tree->topLevelItem(0);
    for (const QString& caption : path) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; item && i < item->childCount(); ++i)
            if (item->child(i)->text(0) == caption) next = item->child(i);
        item = next;
    }
    return item;
}

QStringList Children(QTreeWidgetItem* item) {
    QStringList names;
    for (int i = 0; item && i < item->childCount(); ++i) names << item->child(i)->text(0);
    return names;
}

class MainFormTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        Database = Files.File(QStringLiteral("shop.db"));
        std::unique_ptr<TUniConnection> connection(
            TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
        connection->Database = Database;
        connection->Connect();
        connection->ExecSQL(
            QStringLiteral("create table orders (id integer primary key, item text)"));
        connection->ExecSQL(QStringLiteral("create table customers (id integer, name text)"));
        connection->ExecSQL(
            QStringLiteral("insert into orders values (1, 'tea'), (2, 'rice'), (3, null)"));
        connection->ExecSQL(
            QStringLiteral("create view big_orders as select * from orders where id > 1"));
        App();
    }

    // Shows the window and logs on to the SQLite file; the start dialog is closed when it
    // shows.
    void ShowAndLogon(TMainForm& form, bool startDialog = true) {
        TModalAnswers answers;
        AnswerLogon(answers, QStringLiteral("Sqlite"), {{QStringLiteral("edtDatabase"), Database}});
        if (startDialog) answers.ThenReject(QStringLiteral("StartTaskDlg"));
        form.show();
        ASSERT_TRUE(answers.WaitUntilAnswered());
        QTest::qWait(50);
    }

    QTreeWidget* Tree(TMainForm& form) {
        return Find<QTreeWidget>(&form, QStringLiteral("tvDatabase"));
    }
    QAction* Action(TMainForm& form, const char* name) {
        return Find<QAction>(&form, QLatin1String(name));
    }

    TTestDir Files;
    QString Database;
};

TEST_F(MainFormTest, MenusToolBarAndStatesBeforeLogon) {
    TMainForm form;
    EXPECT_EQ(form.windowTitle(), "Tavrine2");
    QStringList titles;
    for (QAction* action : form.menuBar()->actions()) titles << Plain(action->text());
    EXPECT_EQ(titles,
              (QStringList{"File", "Wizard", "Database", "Tools", "Options", "Window", "Help"}));

    const struct {
        const char* Menu;
        QStringList Captions;
    } menus[] = {
        {"mnuFile",
         {"Import From File", "Import From Folder", "Sql Query", "Open Sql File", "Load Session",
          "-", "Exit"}},
        {"mnuLoadSession",
         {"Load Session - Import From File", "Load Session - Import From Folder"}},
        {"mnuWizard", {"Import From File", "Import From Folder"}},
        {"mnuDatabase", {"Logon", "Logoff", "Database Information"}},
        {"mnuTools", {"Create Batch File", "Scheduled Tasks"}},
        {"mnuOptions", {"Settings"}},
        {"mnuWindow", {"Cascade", "Close", "Tile Horizontally", "Tile Vertically"}},
        {"mnuHelp",
         {"Content", "-", "Show Log", "Open Exception File", "-", "Homepage", "Support Email", "-",
          "Check Update", "About Tavrine2"}},
    };
    for (const auto& menu : menus)
        EXPECT_EQ(MenuCaptions(Find<QMenu>(&form, QLatin1String(menu.Menu))), menu.Captions)
            << menu.Menu;
    EXPECT_EQ(Action(form, "actImportFromFile")->toolTip(), "Wizard - Import From File");
    EXPECT_EQ(Action(form, "actLoadFolderSession")->toolTip(), "Load Folder Session");

    // Logged off: only what needs no database.
    const struct {
        const char* Name;
        bool Enabled;
    } states[] = {{"actLogon", true},
                  {"actLogoff", false},
                  {"actDatabaseInformation", true},
                  {"actImportFromFile", false},
                  {"actImportFromFolder", false},
                  {"actSqlQuery", false},
                  {"actOpenSqlFile", false},
                  {"actLoadFileSession", false},
                  {"actLoadFolderSession", false},
                  {"actExit", true},
                  {"actCreateBatchFile", false},
                  {"actScheduledTasks", true},
                  {"actSettings", true},
                  {"actCascade", false},
                  {"actWindowClose", false},
                  {"actHelpContent", true},
                  {"actAbout", true},
                  {"actSelectTask", false}};
    for (const auto& state : states)
        EXPECT_EQ(Action(form, state.Name)->isEnabled(), state.Enabled) << state.Name;
    EXPECT_FALSE(Find<QToolButton>(&form, QStringLiteral("btnImportData"))->isEnabled());
    EXPECT_FALSE(Find<QToolButton>(&form, QStringLiteral("btnOpenSession"))->isEnabled());
    EXPECT_FALSE(Find<QComboBox>(&form, QStringLiteral("cbbSchema"))->isEnabled());
    // The tree menu holds the two imports until the tree is first filled.
    EXPECT_EQ(MenuCaptions(Find<QMenu>(&form, QStringLiteral("mnuTree"))),
              (QStringList{"Import From File", "Import From Folder"}));
}

// Closing a child ends in a chain of events (its deletion, then the pager's queued slot
// that selects the next tab): processes them to the end, however slow the machine is.
void SettleEvents() {
    QTest::qWait(30);
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Logon to a SQLite file through the kind choice: no schema box, the tables and views of
// the file, a view's data in a tab; Logoff closes every tab.
TEST_F(MainFormTest, SqliteLogonFillsTheTreeAndLogoffClosesEveryTab) {
    TMainForm form;
    ShowAndLogon(form);
    EXPECT_EQ(form.windowTitle(), "Tavrine2");
    EXPECT_FALSE(Action(form, "actLogon")->isEnabled());
    EXPECT_TRUE(Action(form, "actLogoff")->isEnabled());
    EXPECT_TRUE(Action(form, "actImportFromFile")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>(&form, QStringLiteral("btnImportData"))->isEnabled());
    EXPECT_TRUE(Find<QLabel>(&form, QStringLiteral("lblConnection"))->text().contains(Database));
    EXPECT_TRUE(form.StartDialogShown());
    EXPECT_EQ(App()->DestDBObjectFactory()->GetKind(), "Sqlite");

    // SQLite has no schemas: box and label hidden.
    EXPECT_FALSE(Find<QComboBox>(&form, QStringLiteral("cbbSchema"))->isVisible());
    EXPECT_FALSE(Find<QLabel>(&form, QStringLiteral("lblSchema"))->isVisible());
    QTreeWidget* tree = Tree(form);
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    EXPECT_EQ(Children(tree->topLevelItem(0)), (QStringList{"Tables (2)", "Views (1)"}));
    EXPECT_EQ(Children(Node(tree, {"Tables (2)"})), (QStringList{"customers", "orders"}));
    EXPECT_EQ(Children(Node(tree, {"Views (1)"})), QStringList{"big_orders"});
    EXPECT_EQ(MenuCaptions(Find<QMenu>(&form, QStringLiteral("mnuTree"))),
              (QStringList{"Refresh", "Create Table", "Drop Table", "View Table Struct",
                           "View Table Data", "-", "Import From File", "Import From Folder"}));
    // Each tool bar button says what it does beside its glyph.
    for (const auto& [name, caption] : {std::pair{"btnSelectTask", "Select Task"},
                                        std::pair{"btnOpenSession", "Open Session File"}}) {
        auto* button = Find<QToolButton>(&form, QString::fromLatin1(name));
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon) << name;
        EXPECT_EQ(button->text(), QString::fromLatin1(caption)) << name;
    }
    SaveWindowPicture(&form, QStringLiteral("main-window-sqlite"));

    // A view's data: a tab captioned with its statement, run at once.
    tree->setCurrentItem(Node(tree, {"Views (1)", "big_orders"}));
    Action(form, "actViewTableData")->trigger();
    ASSERT_EQ(form.Pager()->Count(), 1);
    EXPECT_EQ(form.Pager()->Captions(), QStringList{" select * from \"big_orders\""});
    auto* data = qobject_cast<TSqlForm*>(form.ChildArea()->activeSubWindow()->widget());
    ASSERT_TRUE(data);
    data->WaitForRun();  // the statement runs on the tab's own thread
    ASSERT_TRUE(data->Result()) << data->MessageText().toStdString();
    EXPECT_EQ(data->Result()->rowCount(), 2);
    EXPECT_TRUE(Action(form, "actWindowClose")->isEnabled());

    // Three tabs, then Logoff: none left, the tab row hidden, the tree empty.
    form.OpenQueryWindow(QStringLiteral(" two"), QString(), false);
    form.OpenQueryWindow(QStringLiteral(" three"), QString(), false);
    ASSERT_EQ(form.Pager()->Count(), 3);
    Action(form, "actLogoff")->trigger();
    SettleEvents();
    EXPECT_EQ(form.Pager()->Count(), 0);
    EXPECT_FALSE(form.Pager()->TabBar()->isVisible());
    EXPECT_EQ(form.windowTitle(), "Tavrine2 -- Not Logged On");
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_TRUE(Action(form, "actLogon")->isEnabled());
    EXPECT_FALSE(Action(form, "actLogoff")->isEnabled());
    EXPECT_FALSE(Action(form, "actViewTableData")->isEnabled());
    EXPECT_FALSE(Action(form, "actWindowClose")->isEnabled());
    EXPECT_FALSE(App()->DestDBObjectFactory()->GetLogon()->IsConnected());
}

// Double click and the tree menu: what needs a table or a view says so, a view disables
// Drop Table, Drop Table asks first and Cancel keeps the table.
TEST_F(MainFormTest, TreeCommandsFollowTheSelection) {
    TMainForm form;
    ShowAndLogon(form);
    QTreeWidget* tree = Tree(form);
    TDBDictionary* dictionary = App()->DestDBObjectFactory()->GetDictionary();

    // A click as the user makes it, on the node's caption.
    auto click = [&](QTreeWidgetItem* item) {
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
        ASSERT_EQ(tree->currentItem(), item);
    };
    QTreeWidgetItem* tables = Node(tree, {"Tables (2)"});
    click(tables);
    Q_EMIT tree->itemDoubleClicked(tables, 0);
    EXPECT_EQ(Messages->Last(), "Please select a table or view.");
    EXPECT_EQ(form.Pager()->Count(), 0);
    // A folder has no data to view: the menu entry is off there.
    EXPECT_FALSE(Action(form, "actViewTableData")->isEnabled());
    Action(form, "actDropTable")->trigger();  // disabled: nothing happens
    EXPECT_EQ(Messages->Entries.size(), 1);

    click(Node(tree, {"Views (1)", "big_orders"}));
    EXPECT_FALSE(Action(form, "actDropTable")->isEnabled());
    EXPECT_FALSE(Action(form, "actViewTableStruct")->isEnabled());
    EXPECT_TRUE(Action(form, "actViewTableData")->isEnabled());
    EXPECT_EQ(dictionary->CurrentTable, "");

    tree->setCurrentItem(Node(tree, {"Tables (2)", "orders"}));
    EXPECT_TRUE(Action(form, "actDropTable")->isEnabled());
    EXPECT_TRUE(Action(form, "actViewTableStruct")->isEnabled());
    EXPECT_EQ(dictionary->CurrentTable, "orders");

    Messages->Answers = {false, true};
    Action(form, "actDropTable")->trigger();
    EXPECT_EQ(Messages->Last(), "Drop table orders?");
    EXPECT_EQ(Children(Node(tree, {"Tables (2)"})), (QStringList{"customers", "orders"}));
    Action(form, "actDropTable")->trigger();
    EXPECT_EQ(Children(tree->topLevelItem(0)), (QStringList{"Tables (1)", "Views (1)"}));
    EXPECT_EQ(dictionary->GetTables(QString()), QStringList{"customers"});

    // A drop the database refuses is reported, and the tree stays as it was.
    App()->DestDBObjectFactory()->GetConnection()->ExecSQL(QStringLiteral("drop table customers"));
    tree->setCurrentItem(Node(tree, {"Tables (1)", "customers"}));
    Messages->Clear();
    Messages->Answers = {true};
    Action(form, "actDropTable")->trigger();
    ASSERT_EQ(Messages->Entries.size(), 2);
    EXPECT_EQ(Messages->Entries[1].Kind, "error");
    EXPECT_TRUE(Messages->Entries[1].Text.contains("customers"))
        << Messages->Entries[1].Text.toStdString();
    EXPECT_EQ(Children(Node(tree, {"Tables (1)"})), QStringList{"customers"});
}

TEST_F(MainFormTest, ClosingATabSelectsTheOneBeforeItAndRenamingKeepsBlanks) {
    TMainForm form;
    TMDIPager* pager = form.Pager();
    EXPECT_FALSE(pager->TabBar()->isVisible());
    auto openThree = [&] {
        for (const char* caption : {" A", " B", " C"})
            form.OpenQueryWindow(QLatin1String(caption), QString(), false);
    };
    auto closeTab = [&](int index) {
        pager->CloseTab(index);
        SettleEvents();
    };
    auto current = [&] { return pager->Captions().value(pager->TabBar()->currentIndex()); };

    // The first of three: the new last tab; the second of three: the first.
    openThree();
    closeTab(0);
    EXPECT_EQ(pager->Captions(), (QStringList{" B", " C"}));
    EXPECT_EQ(current(), " C");
    EXPECT_EQ(form.ChildArea()->activeSubWindow()->windowTitle(), " C");
    pager->CloseAll();
    SettleEvents();
    openThree();
    closeTab(1);
    EXPECT_EQ(current(), " A");
    EXPECT_EQ(form.ChildArea()->activeSubWindow()->windowTitle(), " A");

    // The Window menu lists the children; the tiles lay two of them out side by side
    // (vertically) or one above the other (horizontally).
    QMenu* windowMenu = Find<QMenu>(&form, QStringLiteral("mnuWindow"));
    Q_EMIT windowMenu->aboutToShow();
    EXPECT_EQ(MenuCaptions(windowMenu).mid(4), (QStringList{"-", "1 A", "2 C"}));
    form.show();
    {
        TModalAnswers logon;
        logon.ThenReject(QStringLiteral("DB2LogonForm"));  // the logon of the first show
        ASSERT_TRUE(logon.WaitUntilAnswered());
    }
    Action(form, "actTileVertical")->trigger();
    QRect a = pager->SubWindowAt(0)->geometry(), c = pager->SubWindowAt(1)->geometry();
    EXPECT_FALSE(a.intersects(c));
    EXPECT_EQ(a.top(), c.top());
    Action(form, "actTileHorizontal")->trigger();
    a = pager->SubWindowAt(0)->geometry();
    c = pager->SubWindowAt(1)->geometry();
    EXPECT_FALSE(a.intersects(c));
    EXPECT_EQ(a.left(), c.left());
    pager->SubWindowAt(0)->showMaximized();

    // Rename: blanks change nothing, " X " is kept as typed on tab and window.
    pager->SetTabName(0, QStringLiteral("   "));
    EXPECT_EQ(pager->Captions().first(), " A");
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("TabRenameDlg"), [](QDialog* dialog) {
            EXPECT_EQ(Find<QLabel>(dialog, QStringLiteral("lblCurrentName"))->text(), " A");
            TypeInto(dialog, QStringLiteral("edtNewName"), QStringLiteral(" X "));
            dialog->accept();
        });
        answers.ThenReject(QStringLiteral("TabRenameDlg"));
        pager->RenameTab(0);
        pager->RenameTab(0);  // Cancel
    }
    EXPECT_EQ(pager->Captions().first(), " X ");
    EXPECT_EQ(pager->SubWindowAt(0)->widget()->windowTitle(), " X ");

    // The tab menu works on the tab right-clicked, which is selected first.
    form.OpenQueryWindow(QStringLiteral(" D"), QString(), false);
    QTabBar* bar = pager->TabBar();
    Q_EMIT bar->customContextMenuRequested(bar->tabRect(1).center());
    EXPECT_EQ(bar->currentIndex(), 1);
    EXPECT_EQ(form.ChildArea()->activeSubWindow()->windowTitle(), " C");
    pager->TabMenu()->hide();
    Find<QAction>(pager->TabMenu(), QStringLiteral("actTabClose"))->trigger();
    SettleEvents();
    EXPECT_EQ(pager->Captions(), (QStringList{" X ", " D"}));
    EXPECT_EQ(current(), " X ");

    // While an import runs, Exit asks first: "No" keeps the window; "Yes" stops the
    // import, waits for it and closes.
    {
        TBusyJob import;
        Messages->Answers = {false};
        Action(form, "actExit")->trigger();
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(import.Job.IsRunning());
        EXPECT_EQ(Messages->Last(), "The import is still running. Stop it and exit?");
        closeTab(0);
        EXPECT_EQ(pager->Count(), 1) << "a window whose own work does not run closes";
        Messages->Answers = {true};
        Action(form, "actExit")->trigger();
        SettleEvents();
        EXPECT_FALSE(import.Job.IsRunning());
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(pager->Count(), 0);
    }
}

TEST_F(MainFormTest, LogoffAsksToStopARunningTask) {
    TMainForm form;
    ShowAndLogon(form);
    form.OpenQueryWindow(QStringLiteral(" one"), QString(), false);
    TBusyJob import;
    Messages->Answers = {false};
    Action(form, "actLogoff")->trigger();
    EXPECT_EQ(Messages->Last(), "The import is still running. Stop it and log off?");
    EXPECT_TRUE(App()->DestDBObjectFactory()->GetLogon()->IsConnected());
    EXPECT_EQ(form.Pager()->Count(), 1);
    EXPECT_EQ(form.windowTitle(), "Tavrine2");
    EXPECT_TRUE(import.Job.IsRunning());
    Messages->Answers = {true};
    Action(form, "actLogoff")->trigger();
    EXPECT_FALSE(import.Job.IsRunning());
    QTest::qWait(30);
    EXPECT_EQ(form.Pager()->Count(), 0);
    EXPECT_EQ(form.windowTitle(), "Tavrine2 -- Not Logged On");
}

// The start dialog: after the first logon of a run only, never with "NotShowLaunch", and
// its check box writes the value at once.
TEST_F(MainFormTest, StartDialogOncePerRunUnlessNotShowLaunch) {
    TMainForm form;
    {
        TModalAnswers answers;
        AnswerLogon(answers, QStringLiteral("Sqlite"), {{QStringLiteral("edtDatabase"), Database}});
        answers.Then(QStringLiteral("StartTaskDlg"), [](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Start a task - Tavrine2");
            EXPECT_FALSE(Find<QCheckBox>(dialog, QStringLiteral("chkNotShowLaunch"))->isChecked());
            Click(dialog, QStringLiteral("btnClose"));
        });
        form.show();
        ASSERT_TRUE(answers.WaitUntilAnswered());
    }
    QTest::qWait(30);
    Find<QAction>(&form, QStringLiteral("actLogoff"))->trigger();
    {
        // The same kind's dialog again, the file remembered; no start dialog this time.
        TModalAnswers answers;
        answers.Then(QStringLiteral("SqliteLogonForm"), [this](QDialog* dialog) {
            EXPECT_EQ(Find<QComboBox>(dialog, QStringLiteral("cbbRecentDatabases"))->currentText(),
                      Database);
            Click(dialog, QStringLiteral("btnConnect"));
        });
        Find<QAction>(&form, QStringLiteral("actLogon"))->trigger();
        ASSERT_TRUE(answers.WaitUntilAnswered());
        QTest::qWait(100);
        EXPECT_EQ(answers.Answered(), QStringList{"SqliteLogonForm"});
    }
    // The task button shows it on demand; its check box writes "-1" and "0" at once.
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("StartTaskDlg"), [](QDialog* dialog) {
            Find<QCheckBox>(dialog, QStringLiteral("chkNotShowLaunch"))->click();
            const QSettings store(QSettings::NativeFormat, QSettings::UserScope,
                                  QStringLiteral("Quorvane"));
            EXPECT_EQ(store.value(QStringLiteral("Tavrine2/NotShowLaunch")).toString(), "-1");
            dialog->reject();
        });
        Find<QAction>(&form, QStringLiteral("actSelectTask"))->trigger();
    }
    // A new run with "NotShowLaunch" true: no start dialog after logon.
    TMainForm second;
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("SqliteLogonForm"),
                     [](QDialog* dialog) { Click(dialog, QStringLiteral("btnConnect")); });
        Find<QAction>(&form, QStringLiteral("actLogoff"))->trigger();
        second.show();
        ASSERT_TRUE(answers.WaitUntilAnswered());
        QTest::qWait(100);
    }
    EXPECT_FALSE(second.StartDialogShown());
    EXPECT_EQ(second.windowTitle(), "Tavrine2");
}

// A link of the start dialog runs its command once the dialog is closed; commands whose
// windows come later say so.
TEST_F(MainFormTest, CommandsOfLaterWindowsSaySo) {
    TMainForm form;
    ShowAndLogon(form);
    // Create Batch File opens its dialog with nothing proposed; a session file typed in
    // proposes the log and batch files beside it, and the next one too, while the user
    // changed neither; a name the user typed stays.
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("LogonBatchFileCreateDlg"), [](QDialog* dialog) {
            auto* session = Find<QLineEdit>(dialog, QStringLiteral("edtSessionFile"));
            auto* log = Find<QLineEdit>(dialog, QStringLiteral("edtLogFile"));
            auto* batch = Find<QLineEdit>(dialog, QStringLiteral("edtBatchFile"));
            EXPECT_EQ(session->text(), "");
            EXPECT_EQ(log->text(), "");
            session->setFocus();
            QTest::keyClicks(session, QStringLiteral("/tmp/jobs/daily.ldr"));
            QTest::keyClick(session, Qt::Key_Tab);
            EXPECT_EQ(log->text(), "/tmp/jobs/daily.log");
            EXPECT_EQ(batch->text(), "/tmp/jobs/daily.sh");
            SaveWindowPicture(dialog, "batch-file-from-tools");
            batch->setFocus();
            batch->selectAll();
            QTest::keyClicks(batch, QStringLiteral("/tmp/jobs/run.sh"));
            session->setFocus();
            session->selectAll();
            QTest::keyClicks(session, QStringLiteral("/tmp/jobs/weekly.ldr"));
            QTest::keyClick(session, Qt::Key_Tab);
            EXPECT_EQ(log->text(), "/tmp/jobs/weekly.log");
            EXPECT_EQ(batch->text(), "/tmp/jobs/run.sh");
            dialog->reject();
        });
        Action(form, "actCreateBatchFile")->trigger();
        EXPECT_EQ(answers.Pending(), 0);
    }

    // Import From File asks where the file comes from first; closing that question cancels.
    Messages->Clear();
    {
        TModalAnswers answers;
        answers.ThenReject(QStringLiteral("SelectSourceFileTypeDlg"));
        answers.Then(QStringLiteral("SelectSourceFileTypeDlg"), [](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Select Convert Type");
            EXPECT_FALSE(Find<QWidget>(dialog, QStringLiteral("rgFormat"))->isVisibleTo(dialog));
            Click(dialog, QStringLiteral("rbUrl"));
            Click(dialog, QStringLiteral("btnOK"));
        });
        // A URL source opens the wizard at its download page.
        answers.Then(QStringLiteral("ConvertWizardDlg"), [](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Download");
            EXPECT_TRUE(Find<QWidget>(dialog, QStringLiteral("edtUrl"))->isVisible());
            dialog->reject();
        });
        // The next import starts from "File" again; Cancel and Escape give it up.
        answers.Then(QStringLiteral("SelectSourceFileTypeDlg"), [](QDialog* dialog) {
            EXPECT_TRUE(Find<QRadioButton>(dialog, QStringLiteral("rbFile"))->isChecked());
            SaveWindowPicture(dialog, "select-convert-type");
            Click(dialog, QStringLiteral("btnCancel"));
        });
        answers.Then(QStringLiteral("SelectSourceFileTypeDlg"),
                     [](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        Action(form, "actImportFromFile")->trigger();
        EXPECT_TRUE(Messages->Entries.isEmpty());
        Action(form, "actImportFromFile")->trigger();
        Action(form, "actImportFromFile")->trigger();
        Action(form, "actImportFromFile")->trigger();
        EXPECT_TRUE(answers.WaitUntilAnswered());
    }
    EXPECT_TRUE(Messages->Entries.isEmpty()) << Messages->Texts().join(" / ").toStdString();

    // The start dialog's link: the dialog closes, then the command runs (the folder wizard).
    Messages->Clear();
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("StartTaskDlg"), [](QDialog* dialog) {
            Q_EMIT Find<QLabel>(dialog, QStringLiteral("lblWizardFolder"))
                ->linkActivated(QStringLiteral("go"));
        });
        answers.Then(QStringLiteral("ConvertWizardDlg"), [](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Open Source");
            dialog->reject();
        });
        Action(form, "actSelectTask")->trigger();
    }
    EXPECT_TRUE(Messages->Entries.isEmpty()) << Messages->Texts().join(" / ").toStdString();
}

// Options: the destination kind's column types, the saved default preselected; OK writes
// "DefaultFieldType" into config.ini and keeps the file's other keys.
TEST_F(MainFormTest, OptionsWritesTheDefaultFieldTypeAndKeepsTheOtherKeys) {
    const QString config = GetConfigFilePath();
    GetTavrineDataFolder();
    WriteFileBytes(config,
                   "; "
                   "kept\r\n[General]\r\nAnsiCodePage=1252\r\n[DBImport]\r\nOther=1\r\n[DB2]"
                   "\r\nOdbcDriver=X\r\n");
    TUpdateCheck::SetNotNotifyUpdate(false);
    TMainForm form;
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("LoadOptionDlg"), [](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Options");
            auto* types = Find<QComboBox>(dialog, QStringLiteral("cbbDefaultFieldType"));
            EXPECT_EQ(types->currentText(), "varchar(255)");  // DB2's default
            EXPECT_EQ(types->itemText(0), "smallint");
            // The field says what it is for, and where it is saved.
            EXPECT_TRUE(Find<QLabel>(dialog, QStringLiteral("lblConfigFile"))
                            ->text()
                            .contains(GetConfigFilePath()));
            EXPECT_EQ(Find<QLabel>(dialog, QStringLiteral("lblDataFolder"))->text(),
                      GetTavrineDataFolder());
            ExpectNothingCut(dialog);
            SaveWindowPicture(dialog, QStringLiteral("options"));
            types->setCurrentIndex(types->findText(QStringLiteral("integer")));
            // The log's detail and the update check, as a user sets them.
            auto* level = Find<QComboBox>(dialog, QStringLiteral("cbbLogLevel"));
            EXPECT_EQ(level->currentText(), "Debug");
            level->setFocus();
            QTest::keyClick(level, Qt::Key_End);
            EXPECT_EQ(level->currentText(), "Error");
            auto* kind = Find<QComboBox>(dialog, QStringLiteral("cbbDefaultDBType"));
            EXPECT_EQ(kind->currentText(), "The last one used");
            kind->setCurrentIndex(kind->findData(QStringLiteral("Sqlite")));
            auto* check = Find<QCheckBox>(dialog, QStringLiteral("chkCheckUpdate"));
            EXPECT_TRUE(check->isChecked());
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
            EXPECT_FALSE(check->isChecked());
            Click(dialog, QStringLiteral("btnOK"));
        });
        Action(form, "actSettings")->trigger();
    }
    EXPECT_EQ(AppConfig().DefaultFieldType, "integer");
    EXPECT_EQ(TDebugHelper::DebugLog()->Threshold, llError);
    EXPECT_TRUE(TUpdateCheck::NotNotifyUpdate());
    TDebugHelper::SetLevelName(QStringLiteral("Debug"));
    TUpdateCheck::SetNotNotifyUpdate(false);
    AppConfig().SetValue(QStringLiteral("General"), QStringLiteral("CheckUpdate"), QString());
    TIniFile ini(config);
    EXPECT_EQ(ini.ReadString(QStringLiteral("General"), QStringLiteral("LogLevel"), QString()),
              "Error");
    EXPECT_EQ(ini.ReadString(QStringLiteral("General"), QStringLiteral("CheckUpdate"), QString()),
              "0");
    EXPECT_EQ(ini.ReadString(QStringLiteral("General"), QStringLiteral("DefaultDBType"), QString()),
              "Sqlite");
    // The logon starts with that kind's dialog.
    {
        TModalAnswers answers;
        answers.ThenReject(QStringLiteral("SqliteLogonForm"));
        Action(form, "actLogon")->trigger();
        EXPECT_TRUE(answers.WaitUntilAnswered());
    }
    AppConfig().SetValue(QStringLiteral("General"), QStringLiteral("DefaultDBType"), QString());
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("DBImport"), QStringLiteral("DefaultFieldType"), QString()),
        "integer");
    EXPECT_EQ(ini.ReadString(QStringLiteral("DBImport"), QStringLiteral("Other"), QString()), "1");
    EXPECT_EQ(ini.ReadString(QStringLiteral("DB2"), QStringLiteral("OdbcDriver"), QString()), "X");
    EXPECT_TRUE(ReadFileBytes(config).startsWith("\xEF\xBB\xBF; kept\r\n"));
    // New tables take it, and the dialog shows it next time.
    std::unique_ptr<TObject> creator(TDBObjectFactory::CreateTableCreator(QStringLiteral("DB2")));
    EXPECT_EQ(dynamic_cast<TTableCreator*>(creator.get())->DefaultType, "integer");
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("LoadOptionDlg"), [](QDialog* dialog) {
            EXPECT_EQ(Find<QComboBox>(dialog, QStringLiteral("cbbDefaultFieldType"))->currentText(),
                      "integer");
            Click(dialog, QStringLiteral("btnCancel"));
        });
        Action(form, "actSettings")->trigger();
    }
    AppConfig().DefaultFieldType.clear();
}

TEST_F(MainFormTest, InformationLogAboutAndTheDesktop) {
    TMainForm form;
    // Database information: empty while logged off; the kind and version once connected.
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("DBInfoDlg"), [](QDialog* dialog) {
            EXPECT_EQ(Find<QPlainTextEdit>(dialog, QStringLiteral("memInfo"))->toPlainText(), "");
            dialog->accept();
        });
        Action(form, "actDatabaseInformation")->trigger();
    }
    ShowAndLogon(form);
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("DBInfoDlg"), [this](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Database Information");
            const QString text =
                Find<QPlainTextEdit>(dialog, QStringLiteral("memInfo"))->toPlainText();
            EXPECT_TRUE(
                text.startsWith(QStringLiteral("[Target DB]\nDB Type: Sqlite\nVersion: 3.")))
                << text.toStdString();
            // The SQLite file it is.
            EXPECT_TRUE(text.contains("\nDatabase: " + Database + "\n")) << text.toStdString();
            Find<QAction>(dialog, QStringLiteral("actCopy"))->trigger();
            EXPECT_EQ(QApplication::clipboard()->text(), text);
            Find<QAction>(dialog, QStringLiteral("actClose"))->trigger();
        });
        Action(form, "actDatabaseInformation")->trigger();
    }
    // The log viewer shows the memory log; the about box the version and architecture.
    TDebugHelper::DebugLog()->Append(QStringLiteral("[info]\ta line to find"));
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("LogViewerForm"), [](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Log");
            EXPECT_TRUE(Find<QPlainTextEdit>(dialog, QStringLiteral("memLog"))
                            ->toPlainText()
                            .contains("a line to find"));
            dialog->reject();
        });
        answers.Then(QStringLiteral("AboutBox"), [](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "About");
            EXPECT_EQ(Find<QLabel>(dialog, QStringLiteral("lblProductName"))->text(),
                      "Tavrine2 (" + QSysInfo::buildCpuArchitecture() + ")");
            EXPECT_TRUE(QRegularExpression(
                            QStringLiteral("^Version \\d+\\.\\d+ \\(Release \\d+ Build \\d+\\)$"))
                            .match(Find<QLabel>(dialog, QStringLiteral("lblVersion"))->text())
                            .hasMatch());
            // The one data folder, and where sessions go.
            const QString folders = Find<QLabel>(dialog, QStringLiteral("lblFolders"))->text();
            EXPECT_TRUE(folders.contains(GetTavrineDataFolder())) << folders.toStdString();
            EXPECT_TRUE(folders.contains(GetDocumentsTavrineFolder())) << folders.toStdString();
            ExpectNothingCut(dialog);
            SaveWindowPicture(dialog, QStringLiteral("about-box"));
            Click(dialog, QStringLiteral("btnOK"));
        });
        Action(form, "actShowLog")->trigger();
        Action(form, "actAbout")->trigger();
    }

    // The desktop: the help, the addresses set in config.ini, a file that is missing, and
    // a desktop that cannot open what it is given.
    Action(form, "actHelpContent")->trigger();
    ASSERT_EQ(Desktop->Opened.size(), 1);
    EXPECT_TRUE(Desktop->Opened.first().toLocalFile().endsWith("README.md"));
    Messages->Clear();
    Action(form, "actHomepage")->trigger();
    EXPECT_TRUE(Messages->Last().startsWith("No homepage is set."));
    AppConfig().Homepage = QStringLiteral("https://example.org/tavrine2");
    AppConfig().SupportEmail = QStringLiteral("support@example.org");
    Action(form, "actHomepage")->trigger();
    Action(form, "actSupportEmail")->trigger();
    AppConfig().Homepage.clear();
    AppConfig().SupportEmail.clear();
    EXPECT_EQ(Desktop->Opened.mid(1),
              (QList<QUrl>{QUrl(QStringLiteral("https://example.org/tavrine2")),
                           QUrl(QStringLiteral("mailto:support@example.org"))}));
    Action(form, "actOpenExceptionFile")->trigger();
    // The error log is in the tool's one data folder.
    EXPECT_EQ(Messages->Last(),
              "The file " + GetTavrineDataFolder() + "exception.log does not exist.");
    // Where nothing can open files, the user is told that, not that the file failed.
    Desktop->Result = false;
    const QString help = Desktop->Opened.first().toLocalFile();
    Action(form, "actHelpContent")->trigger();
    EXPECT_EQ(Messages->Last(), help +
                                    " was not opened: this computer has no desktop program "
                                    "to open it (the program runs without a desktop).");
    const TDesktopMissing desktop = DesktopMissing();
    DesktopMissing() = [] { return QString(); };
    Action(form, "actHelpContent")->trigger();
    DesktopMissing() = desktop;
    EXPECT_EQ(Messages->Last(), "Cannot open " + help + ".");
}

// "Configure DB2 CLI Driver" from the DB2 logon dialog: an empty folder is refused with
// the dialog kept open; a folder is recorded for the DB2 kind.
TEST_F(MainFormTest, ConfigureCliDriverRecordsTheFolder) {
    TMainForm form;
    TModalAnswers answers;
    answers.Then(QStringLiteral("DB2LogonForm"), [](QDialog* dialog) {
        Q_EMIT Find<QLabel>(dialog, QStringLiteral("lblConfigCli"))
            ->linkActivated(QStringLiteral("cli"));
        dialog->reject();
    });
    answers.Then(QStringLiteral("ConfigCliDlg"), [this](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Configure DB2 CLI Driver");
        TypeInto(dialog, QStringLiteral("edtCliDriverFolder"), QStringLiteral("  "));
        Click(dialog, QStringLiteral("btnOK"));
        EXPECT_EQ(Messages->Last(), "Please enter DB2 CLI driver folder.");
        EXPECT_TRUE(dialog->isVisible());
        TypeInto(dialog, QStringLiteral("edtCliDriverFolder"), Files.Path());
        Click(dialog, QStringLiteral("btnOK"));
        EXPECT_FALSE(dialog->isVisible());
    });
    form.show();
    ASSERT_TRUE(answers.WaitUntilAnswered());
    EXPECT_EQ(TDB2UniProvider::CliDriverFolder(), Files.Path());
}

}  // namespace
