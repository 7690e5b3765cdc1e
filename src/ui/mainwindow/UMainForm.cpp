/*
 * The main window: a splitter holds the database object tree with its schema box on the left and
 * the tabbed child area on the right, and the status bar shows the connection. Each command is a
 * QAction whose slot runs inside Guarded, and those that need a connection are collected in
 * FLogonCommands so that SetLoggedOn can enable or disable them together. On first show the window
 * logs on through FFacade, fills the object tree and then offers the start dialog or opens the
 * start file. Query windows go into the area through TMDIPager, whose ChildrenChanged and the
 * area's activation signal keep the Window commands enabled only while children exist. Logoff and
 * closing the window first stop background work, then close every child. The edit shortcuts go to
 * whichever text control has the focus.
 */
#include "ui/mainwindow/UMainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "app/UApp.h"
#include "app/UConvertApp.h"
#include "app/ULogonBatchFileCreator.h"
#include "base/UAppConfig.h"
#include "base/UAppFolders.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "diagnostics/UUpdateCheck.h"
#include "session/UConvertTypeOptions.h"
#include "ui/common/UBackgroundJob.h"
#include "ui/common/UDesktopOpener.h"
#include "ui/common/UErrorReport.h"
#include "ui/common/UFileChooser.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/common/UFileViewerForm.h"
#include "ui/common/UGuiResources.h"
#include "ui/common/UGuiSettings.h"
#include "ui/common/ULogViewerForm.h"
#include "ui/common/UMessageService.h"
#include "ui/common/UQsci.h"
#include "ui/common/USchemaChanges.h"
#include "ui/mainwindow/UAboutBox.h"
#include "ui/mainwindow/UDBInfoDlg.h"
#include "ui/mainwindow/UDBObjectView.h"
#include "ui/mainwindow/ULoadOptionDlg.h"
#include "ui/mainwindow/UMDIPager.h"
#include "ui/mainwindow/UStartTaskDlg.h"
#include "ui/query/UPanDBGrid.h"
#include "ui/query/USqlForm.h"
#include "ui/tasks/UTaskSchedulerForm.h"
#include "ui/wizard/UConvertWizard.h"
#include "ui/wizard/source/USelectSourceFileTypeDlg.h"

namespace {
enum TEditCommand { ecCut, ecCopy, ecPaste, ecSelectAll, ecUndo, ecDelete };
}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(LoggedOnCaption());
    setWindowIcon(AppIcon());
    // Order matters: panels, menus and toolbar refer to the actions; CreatePanels makes FArea,
    // FPager and FConnectionLabel, and CreateToolBar fills FLogonCommands, all of which
    // SetLoggedOn and UpdateWindowCommands use.
    CreateActions();
    CreatePanels();
    CreateMenus();
    CreateToolBar();
    // The source type dialog is made once and reused by each ImportFromFile.
    FSourceTypeDlg = new TSelectSourceFileTypeDlg(this);
    // Starts with every connection-bound command disabled and the label showing the logged-off
    // state.
    SetLoggedOn(false);
    // The caption stays "Tavrine2" until a logoff.
    setWindowTitle(LoggedOnCaption());
    resize(1100, 720);
}

TMainForm::~TMainForm() {
    // The child area goes after this window has become a plain widget: what it signals
    // then (no active child any more) must not reach this window's slots.
    disconnect(FArea, nullptr, this, nullptr);
    disconnect(FPager, nullptr, this, nullptr);
}

// The window owns each action. With an empty hint no tooltip or status tip is set, and Qt then
// uses the action's text as its tooltip.
QAction* TMainForm::NewAction(const char* name, const QString& caption, const QString& hint) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    return action;
}

void TMainForm::CreateActions() {
    // Takes a member-function pointer so that every command connects the same way, with its body
    // run inside Guarded.
    auto guarded = [this](QAction* action, void (TMainForm::*command)()) {
        connect(action, &QAction::triggered, this,
                [this, command] { Guarded([&] { (this->*command)(); }); });
    };
    FLogon = NewAction("actLogon", QStringLiteral("Logon"), QStringLiteral("Logon"));
    FLogon->setIcon(GlyphIcon(TGlyph::Logon));
    guarded(FLogon, &TMainForm::Logon);
    FLogoff = NewAction("actLogoff", QStringLiteral("Logoff"), QStringLiteral("Logoff"));
    FLogoff->setIcon(GlyphIcon(TGlyph::Logoff));
    guarded(FLogoff, &TMainForm::Logoff);
    FDBInfo = NewAction("actDatabaseInformation", QStringLiteral("Database Information"));
    guarded(FDBInfo, &TMainForm::DatabaseInformation);
    FImportFromFile = NewAction("actImportFromFile", QStringLiteral("Import From File"),
                                QStringLiteral("Wizard - Import From File"));
    FImportFromFile->setIcon(GlyphIcon(TGlyph::File));
    guarded(FImportFromFile, &TMainForm::ImportFromFile);
    FImportFromFolder = NewAction("actImportFromFolder", QStringLiteral("Import From Folder"),
                                  QStringLiteral("Wizard - Import From Folder"));
    FImportFromFolder->setIcon(GlyphIcon(TGlyph::Folder));
    guarded(FImportFromFolder, &TMainForm::ImportFromFolder);
    FSqlQuery = NewAction("actSqlQuery", QStringLiteral("Sql Query"), QStringLiteral("Sql Query"));
    FSqlQuery->setIcon(GlyphIcon(TGlyph::SqlQuery));
    guarded(FSqlQuery, &TMainForm::SqlQuery);
    FOpenSqlFile = NewAction("actOpenSqlFile", QStringLiteral("Open Sql File"));
    guarded(FOpenSqlFile, &TMainForm::OpenSqlFile);
    FLoadFileSession =
        NewAction("actLoadFileSession", QStringLiteral("Load Session - Import From File"),
                  QStringLiteral("Load File Session"));
    // LoadSession takes an argument, so it cannot go through the guarded helper and is wrapped by
    // hand.
    connect(FLoadFileSession, &QAction::triggered, this,
            [this] { Guarded([&] { LoadSession(false); }); });
    FLoadFolderSession =
        NewAction("actLoadFolderSession", QStringLiteral("Load Session - Import From Folder"),
                  QStringLiteral("Load Folder Session"));
    connect(FLoadFolderSession, &QAction::triggered, this,
            [this] { Guarded([&] { LoadSession(true); }); });
    FExit = NewAction("actExit", QStringLiteral("Exit"));
    // Exit goes through close, so closeEvent's checks for running work and open children apply to
    // it too.
    connect(FExit, &QAction::triggered, this, &QWidget::close);
    FCreateBatchFile = NewAction("actCreateBatchFile", QStringLiteral("Create Batch File"));
    guarded(FCreateBatchFile, &TMainForm::CreateBatchFile);
    FScheduledTasks = NewAction("actScheduledTasks", QStringLiteral("Scheduled Tasks"));
    guarded(FScheduledTasks, &TMainForm::ScheduledTasks);
    FSettings = NewAction("actSettings", QStringLiteral("Settings"));
    guarded(FSettings, &TMainForm::Settings);

    // The child windows live in a tabbed area: one shows at a time. Cascade and the tiles
    // lay them out side by side inside it (a tab still brings its window to the front, and
    // a window's maximise button goes back to one window per tab); minimising and
    // arranging icons mean nothing there and are not offered.
    FCascade = NewAction("actCascade", QStringLiteral("&Cascade"), QStringLiteral("Cascade"));
    FTileHorizontal = NewAction("actTileHorizontal", QStringLiteral("Tile &Horizontally"),
                                QStringLiteral("Tile Horizontal"));
    FTileVertical = NewAction("actTileVertical", QStringLiteral("&Tile Vertically"),
                              QStringLiteral("Tile Vertical"));
    FCloseChild = NewAction("actWindowClose", QStringLiteral("C&lose"), QStringLiteral("Close"));

    FHelpContent = NewAction("actHelpContent", QStringLiteral("Content"));
    // Opening the help is not wrapped in Guarded, unlike the other commands.
    connect(FHelpContent, &QAction::triggered, this, [] { OpenHelp(); });
    FShowLog = NewAction("actShowLog", QStringLiteral("Show Log"));
    guarded(FShowLog, &TMainForm::ShowLog);
    FOpenExceptionFile = NewAction("actOpenExceptionFile", QStringLiteral("Open Exception File"));
    guarded(FOpenExceptionFile, &TMainForm::OpenExceptionFile);
    FHomepage = NewAction("actHomepage", QStringLiteral("Homepage"));
    guarded(FHomepage, &TMainForm::OpenHomepage);
    FSupportEmail = NewAction("actSupportEmail", QStringLiteral("Support Email"));
    guarded(FSupportEmail, &TMainForm::OpenSupportEmail);
    FCheckUpdate = NewAction("actCheckUpdate", QStringLiteral("Check Update"));
    guarded(FCheckUpdate, &TMainForm::CheckUpdate);
    FAbout = NewAction("actAbout", QStringLiteral("About"));
    // The caption is replaced after creation; the object name stays as NewAction set it.
    FAbout->setText(QStringLiteral("About Tavrine2"));
    guarded(FAbout, &TMainForm::About);
    FSelectTask =
        NewAction("actSelectTask", QStringLiteral("Select Task"), QStringLiteral("Select Task"));
    FSelectTask->setIcon(GlyphIcon(TGlyph::SelectTask));
    guarded(FSelectTask, &TMainForm::ShowStartDialog);

    // The standard edit commands act on the text control that has the focus (a text
    // control takes its own keys first).
    const struct {
        const char* Name;
        const char* Caption;
        QKeySequence Keys;
        TEditCommand Command;
    } edits[] = {{"actCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), ecCut},
                 {"actCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), ecCopy},
                 {"actPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), ecPaste},
                 {"actSelectAll", "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A), ecSelectAll},
                 {"actUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), ecUndo},
                 {"actDelete", "&Delete", QKeySequence(Qt::Key_Delete), ecDelete}};
    // Each edit action is added to the window itself rather than to a menu, and WindowShortcut
    // makes its key work whenever the focus is anywhere inside this window.
    for (const auto& edit : edits) {
        QAction* action = NewAction(edit.Name, QLatin1String(edit.Caption));
        action->setShortcut(edit.Keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // The enum is captured as an int because RunEditCommand takes an int.
        const int command = edit.Command;
        connect(action, &QAction::triggered, this, [this, command] { RunEditCommand(command); });
        addAction(action);
    }
}

void TMainForm::CreatePanels() {
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splMain"));
    // Neither pane can be dragged down to zero width.
    split->setChildrenCollapsible(false);

    auto* left = new QWidget(split);
    left->setObjectName(QStringLiteral("pnlObjects"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(4, 4, 0, 4);
    auto* schemaRow = new QHBoxLayout();
    FSchemaLabel = new QLabel(QStringLiteral("&Schema"), left);
    FSchemaLabel->setObjectName(QStringLiteral("lblSchema"));
    FSchemaBox = new QComboBox(left);
    FSchemaBox->setObjectName(QStringLiteral("cbbSchema"));
    // At least 12 characters of width, so the box does not shrink to its narrowest schema name.
    FSchemaBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FSchemaBox->setMinimumContentsLength(12);
    // The buddy lets the label's Alt+S mnemonic move the focus to the schema box.
    FSchemaLabel->setBuddy(FSchemaBox);
    schemaRow->addWidget(FSchemaLabel);
    schemaRow->addWidget(FSchemaBox, 1);
    leftLayout->addLayout(schemaRow);
    FTree = new QTreeWidget(left);
    FTree->setObjectName(QStringLiteral("tvDatabase"));
    FTree->setAccessibleName(QStringLiteral("Database objects"));
    leftLayout->addWidget(FTree, 1);
    left->setMinimumWidth(180);

    FArea = new QMdiArea(split);
    FArea->setObjectName(QStringLiteral("MDIArea"));
    FArea->setViewMode(QMdiArea::TabbedView);
    FArea->setTabsClosable(true);
    FArea->setDocumentMode(true);
    split->addWidget(left);
    split->addWidget(FArea);
    // Only the child area grows when the window is resized; the first split of 260 and 840 matches
    // the initial width of 1100.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 840});
    setCentralWidget(split);

    // Made after FArea exists. Both signals lead to UpdateWindowCommands, so the Window commands
    // follow children being added, removed and activated.
    FPager = new TMDIPager(FArea, this);
    connect(FPager, &TMDIPager::ChildrenChanged, this, &TMainForm::UpdateWindowCommands);
    connect(FArea, &QMdiArea::subWindowActivated, this, &TMainForm::UpdateWindowCommands);

    FTreeMenu = new QMenu(this);
    FTreeMenu->setObjectName(QStringLiteral("mnuTree"));
    // The tree, schema label, schema box and tree menu stay owned by this window; the object view
    // drives them.
    FObjectView = new TDBObjectView(FTree, FSchemaLabel, FSchemaBox, FTreeMenu, this);
    FObjectView->SetImportActions({FImportFromFile, FImportFromFolder});
    // Schema change notices from anywhere reach TablesChanged, which merges a burst of them into
    // one refresh.
    connect(TSchemaChanges::Instance(), &TSchemaChanges::Changed, this, &TMainForm::TablesChanged);
    // Viewing an object's data opens a query window captioned with its SQL after a leading space,
    // and runs it at once.
    FObjectView->OnViewData = [this](const QString& sql) {
        OpenQueryWindow(u' ' + sql, sql, true);
    };

    FConnectionLabel = new QLabel(this);
    FConnectionLabel->setObjectName(QStringLiteral("lblConnection"));
    // A permanent widget sits at the right of the status bar and is not covered by status tips.
    statusBar()->addPermanentWidget(FConnectionLabel);
}

void TMainForm::CreateMenus() {
    QMenuBar* bar = menuBar();
    auto addMenu = [bar](const char* name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    QMenu* file = addMenu("mnuFile", QStringLiteral("&File"));
    file->addAction(FImportFromFile);
    file->addAction(FImportFromFolder);
    file->addAction(FSqlQuery);
    file->addAction(FOpenSqlFile);
    QMenu* load = file->addMenu(QStringLiteral("Load Session"));
    load->setObjectName(QStringLiteral("mnuLoadSession"));
    load->addAction(FLoadFileSession);
    load->addAction(FLoadFolderSession);
    file->addSeparator();
    file->addAction(FExit);

    QMenu* wizard = addMenu("mnuWizard", QStringLiteral("&Wizard"));
    // The same action objects appear in several menus and on the toolbar, so enabling one in
    // SetLoggedOn changes every place it shows.
    wizard->addAction(FImportFromFile);
    wizard->addAction(FImportFromFolder);

    QMenu* database = addMenu("mnuDatabase", QStringLiteral("&Database"));
    database->addAction(FLogon);
    database->addAction(FLogoff);
    database->addAction(FDBInfo);

    QMenu* tools = addMenu("mnuTools", QStringLiteral("&Tools"));
    tools->addAction(FCreateBatchFile);
    tools->addAction(FScheduledTasks);

    QMenu* options = addMenu("mnuOptions", QStringLiteral("&Options"));
    options->addAction(FSettings);

    FWindowMenu = addMenu("mnuWindow", QStringLiteral("Wi&ndow"));
    FWindowMenu->addAction(FCascade);
    FWindowMenu->addAction(FCloseChild);
    FWindowMenu->addAction(FTileHorizontal);
    FWindowMenu->addAction(FTileVertical);
    // Cascade is left to the area, while both tiles use this window's own Tile layout.
    connect(FCascade, &QAction::triggered, FArea, &QMdiArea::cascadeSubWindows);
    connect(FTileHorizontal, &QAction::triggered, this, [this] { Tile(Qt::Horizontal); });
    connect(FTileVertical, &QAction::triggered, this, [this] { Tile(Qt::Vertical); });
    connect(FCloseChild, &QAction::triggered, FArea, &QMdiArea::closeActiveSubWindow);
    // The list of open windows is rebuilt each time just before the menu opens.
    connect(FWindowMenu, &QMenu::aboutToShow, this, &TMainForm::FillWindowList);

    QMenu* help = addMenu("mnuHelp", QStringLiteral("&Help"));
    help->addAction(FHelpContent);
    help->addSeparator();
    help->addAction(FShowLog);
    help->addAction(FOpenExceptionFile);
    help->addSeparator();
    help->addAction(FHomepage);
    help->addAction(FSupportEmail);
    help->addSeparator();
    help->addAction(FCheckUpdate);
    help->addAction(FAbout);
}

void TMainForm::CreateToolBar() {
    QToolBar* tools = addToolBar(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("tbMain"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->addAction(FLogon);
    tools->addAction(FLogoff);
    tools->addSeparator();

    FSessionButton = new QToolButton(tools);
    FSessionButton->setObjectName(QStringLiteral("btnOpenSession"));
    FSessionButton->setText(QStringLiteral("Open Session File"));
    FSessionButton->setIcon(GlyphIcon(TGlyph::Session));
    FSessionButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FSessionButton->setToolTip(QStringLiteral("Open Session File"));
    FSessionButton->setStatusTip(QStringLiteral("Open Session File"));
    FSessionButton->setAccessibleName(QStringLiteral("Open Session File"));
    // With InstantPopup a click opens the menu straight away instead of running a default action.
    FSessionButton->setPopupMode(QToolButton::InstantPopup);
    auto* sessions = new QMenu(FSessionButton);
    sessions->addAction(FLoadFileSession);
    sessions->addAction(FLoadFolderSession);
    FSessionButton->setMenu(sessions);
    tools->addWidget(FSessionButton);

    FImportButton = new QToolButton(tools);
    FImportButton->setObjectName(QStringLiteral("btnImportData"));
    FImportButton->setText(QStringLiteral("Import Data"));
    FImportButton->setIcon(GlyphIcon(TGlyph::Import));
    FImportButton->setToolTip(QStringLiteral("Import Data"));
    FImportButton->setStatusTip(QStringLiteral("Import Data"));
    FImportButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FImportButton->setPopupMode(QToolButton::InstantPopup);
    auto* imports = new QMenu(FImportButton);
    imports->addAction(FImportFromFile);
    imports->addAction(FImportFromFolder);
    FImportButton->setMenu(imports);
    tools->addWidget(FImportButton);

    tools->addAction(FSqlQuery);
    tools->addAction(FSelectTask);
    // The task button says what it does beside its glyph, as the other buttons do.
    if (auto* task = qobject_cast<QToolButton*>(tools->widgetForAction(FSelectTask))) {
        task->setObjectName(QStringLiteral("btnSelectTask"));
        task->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        task->setAccessibleName(QStringLiteral("Select Task"));
    }

    // Actions and two tool buttons are mixed here, since the buttons are widgets and not actions;
    // SetLoggedOn handles both kinds.
    FLogonCommands = {FLogoff,      FImportFromFile,  FImportFromFolder,  FSqlQuery,
                      FOpenSqlFile, FLoadFileSession, FLoadFolderSession, FCreateBatchFile,
                      FSelectTask,  FImportButton,    FSessionButton};
}

void TMainForm::SetLoggedOn(bool loggedOn) {
    FLogon->setEnabled(!loggedOn);
    // Each entry is tried as an action and as a widget, and only the type that matches is changed.
    for (QObject* command : FLogonCommands) {
        if (auto* action = qobject_cast<QAction*>(command)) action->setEnabled(loggedOn);
        if (auto* widget = qobject_cast<QWidget*>(command)) widget->setEnabled(loggedOn);
    }
    QString connection = QStringLiteral("Not Logged On");
    if (loggedOn) {
        // The label reads as the connection description, two spaces and the kind in parentheses;
        // when there is no factory it stays "Not Logged On" even though loggedOn is true.
        if (TDBObjectFactory* factory = FFacade.Factory())
            connection = factory->GetDictionary()->GetConnectionDescription() +
                         QStringLiteral("  (") + factory->GetKind() + u')';
    }
    FConnectionLabel->setText(connection);
    UpdateWindowCommands();
}

void TMainForm::UpdateWindowCommands() {
    // With no children, Cascade, both tiles and Close are all disabled.
    const bool children = !FArea->subWindowList().isEmpty();
    for (QAction* action : {FCascade, FTileHorizontal, FTileVertical, FCloseChild})
        action->setEnabled(children);
}

void TMainForm::FillWindowList() {
    // Entries added on an earlier opening, including the separator, are removed and deleted before
    // the list is built again.
    for (QAction* action : FWindowListActions) {
        FWindowMenu->removeAction(action);
        delete action;
    }
    FWindowListActions.clear();
    const QList<QMdiSubWindow*> children = FArea->subWindowList(QMdiArea::CreationOrder);
    // With no children there is no separator and no list.
    if (children.isEmpty()) return;
    FWindowListActions << FWindowMenu->addSeparator();
    int number = 0;
    for (QMdiSubWindow* child : children) {
        QString caption = child->windowTitle().trimmed();
        // Each ampersand is doubled so that a caption such as "A&B" shows as typed instead of
        // making a mnemonic.
        caption.replace(u'&', QStringLiteral("&&"));
        ++number;
        auto* action = FWindowMenu->addAction(
            (number < 10 ? u'&' + QString::number(number) : QString::number(number)) + u' ' +
            caption);
        action->setCheckable(true);
        action->setChecked(child == FArea->activeSubWindow());
        connect(action, &QAction::triggered, this, [this, child] {
            // The window may have closed between the menu being built and its entry being chosen,
            // so it is looked up again first.
            if (FArea->subWindowList().contains(child)) FArea->setActiveSubWindow(child);
        });
        FWindowListActions << action;
    }
}

// Example: an area 1000 high with 3 children, laid out horizontally, gives a height of 333 for
// each, placed at y 0, 333 and 666, and the last one gets 1000 - 666 = 334, so the integer
// remainder is not lost.
void TMainForm::Tile(Qt::Orientation orientation) {
    QList<QMdiSubWindow*> children = FArea->subWindowList(QMdiArea::CreationOrder);
    if (children.isEmpty()) return;
    const QRect area = FArea->viewport()->rect();
    const int n = int(children.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* child = children[i];
        // A maximised window ignores geometry, so each one is first made normal.
        child->showNormal();
        // Horizontally: one above the other, each as wide as the area; vertically: side by
        // side, each as high as the area.
        if (orientation == Qt::Horizontal) {
            const int height = area.height() / n;
            child->setGeometry(0, i * height, area.width(),
                               i == n - 1 ? area.height() - i * height : height);
        } else {
            const int width = area.width() / n;
            child->setGeometry(i * width, 0, i == n - 1 ? area.width() - i * width : width,
                               area.height());
        }
    }
}

void TMainForm::RunEditCommand(int command) {
    QWidget* focus = QApplication::focusWidget();
    // An editable combo box hands its work to its line edit.
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->lineEdit())
        focus = combo->lineEdit();
    // The SQL editor (its text area may have the focus) and the result grid.
    QsciScintilla* editor = qobject_cast<QsciScintilla*>(focus);
    // The parent is tried as well because the focus may sit on a child of the editor, such as its
    // text area.
    if (!editor && focus) editor = qobject_cast<QsciScintilla*>(focus->parentWidget());
    if (editor) {
        switch (command) {
            case ecCut:
                // A read-only editor still allows copy and select all, but nothing that changes
                // the text.
                if (!editor->isReadOnly()) editor->cut();
                break;
            case ecCopy:
                editor->copy();
                break;
            case ecPaste:
                if (!editor->isReadOnly()) editor->paste();
                break;
            case ecSelectAll:
                editor->selectAll(true);
                break;
            case ecUndo:
                if (!editor->isReadOnly()) editor->undo();
                break;
            case ecDelete:
                if (!editor->isReadOnly()) {
                    // SCI_GETSELECTIONEMPTY returns 0 when text is selected, and then the
                    // selection is removed; otherwise SCI_CLEAR deletes the character at the
                    // caret, as the Delete key does.
                    if (editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY) == 0)
                        editor->removeSelectedText();
                    else
                        editor->SendScintilla(QsciScintillaBase::SCI_CLEAR);
                }
                break;
        }
        return;
    }
    TPanDBGrid* grid = qobject_cast<TPanDBGrid*>(focus);
    if (!grid && focus) grid = qobject_cast<TPanDBGrid*>(focus->parentWidget());
    // The grid supports only copy and select all; the other commands do nothing there.
    if (grid) {
        if (command == ecCopy) grid->Copy();
        if (command == ecSelectAll) grid->selectAll();
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
        switch (command) {
            case ecCut:
                edit->cut();
                break;
            case ecCopy:
                edit->copy();
                break;
            case ecPaste:
                edit->paste();
                break;
            case ecSelectAll:
                edit->selectAll();
                break;
            case ecUndo:
                edit->undo();
                break;
            case ecDelete:
                edit->del();
                break;
        }
        return;
    }
    // A generic lambda serves both QPlainTextEdit and QTextEdit, which share these member names;
    // Delete acts through a copy of the text cursor, which still edits the same document.
    auto apply = [command](auto* text) {
        switch (command) {
            case ecCut:
                text->cut();
                break;
            case ecCopy:
                text->copy();
                break;
            case ecPaste:
                text->paste();
                break;
            case ecSelectAll:
                text->selectAll();
                break;
            case ecUndo:
                text->undo();
                break;
            case ecDelete:
                text->textCursor().removeSelectedText();
                break;
        }
    };
    // Any other kind of focus widget, or none at all, leaves the command without effect.
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        apply(plain);
    else if (auto* rich = qobject_cast<QTextEdit*>(focus))
        apply(rich);
}

// --- start, logon and logoff ---

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show counts; later shows, such as after a restore, do nothing more.
    if (FFirstShowDone) return;
    FFirstShowDone = true;
    // Once the window is on the screen: the logon first.
    QTimer::singleShot(0, this, [this] { Guarded([&] { FirstShown(); }); });
}

void TMainForm::FirstShown() {
    // Skips the logon when a connection already exists. exchange clears FStartFile, so the start
    // file is opened only once.
    if (!FFacade.IsConnected()) Logon();
    const QString file = std::exchange(FStartFile, QString());
    if (!file.isEmpty()) OpenStartFile(file);
}

void TMainForm::Logon() {
    // A logon that does not connect changes nothing here (the dialog told why).
    if (!FFacade.Logon()) return;
    // Reached only after a successful connect: commands, caption and object tree all switch to the
    // new connection.
    SetLoggedOn(true);
    setWindowTitle(LoggedOnCaption());
    FObjectView->Fill(FFacade.Factory());
    // Once per run, unless the user asked not to see it.
    if (!FStartDialogShown && FStartFile.isEmpty() && !TGuiSettings::NotShowLaunch())
        ShowStartDialog();
}

// Logoff:
// 1. Work that runs (an import, a query) is stopped and waited for, when the user agrees.
// 2. Every child window closes (a changed SQL text is asked about first); one that stays
//    keeps the logon.
// 3. The connection and its tunnel close; the window shows the logged-off state.
void TMainForm::Logoff() {
    // 1.
    if (!TBackgroundJob::StopAllAfterAsking(QStringLiteral("log off"))) return;
    // 2.
    if (!FPager->CloseAll()) return;
    // 3.
    if (!FFacade.Logoff()) return;
    // Reached only after all three steps succeed; any refusal keeps the logon and this display as
    // it was.
    SetLoggedOn(false);
    FObjectView->Clear();
    setWindowTitle(NotLoggedOnCaption());
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The same first two steps as Logoff. Either refusal ignores the event and keeps the window
    // open, and no logoff of the connection is done here.
    if (!TBackgroundJob::StopAllAfterAsking(QStringLiteral("exit")) || !FPager->CloseAll()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TMainForm::TablesChanged() {
    // Once for a burst of changes, after the work that told it has shown its end.
    if (FTreeRefreshPending || !FFacade.IsConnected()) return;
    FTreeRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        FTreeRefreshPending = false;
        // The connection is checked again because a logoff may have happened before the timer
        // fired.
        if (FFacade.IsConnected()) Guarded([&] { FObjectView->Refresh(); });
    });
}

void TMainForm::ShowStartDialog() {
    // Set first, so a later Logon in this run does not show the dialog again.
    FStartDialogShown = true;
    TStartTaskDlg dialog(this);
    const TStartTaskDlg::TChoice choice = dialog.Execute();
    switch (choice) {
        case TStartTaskDlg::TChoice::None:
            break;
        case TStartTaskDlg::TChoice::ImportFromFile:
            // The choices that match existing commands trigger those actions, so they run through
            // the same guarded slots as a menu click would.
            FImportFromFile->trigger();
            break;
        case TStartTaskDlg::TChoice::ImportFromFolder:
            FImportFromFolder->trigger();
            break;
        case TStartTaskDlg::TChoice::LoadFileSession:
            FLoadFileSession->trigger();
            break;
        case TStartTaskDlg::TChoice::LoadFolderSession:
            FLoadFolderSession->trigger();
            break;
        case TStartTaskDlg::TChoice::OpenFileSession:
            OpenSessionFile(dialog.Path(), false);
            break;
        case TStartTaskDlg::TChoice::OpenFolderSession:
            OpenSessionFile(dialog.Path(), true);
            break;
    }
}

// --- child windows ---

TSqlForm* TMainForm::OpenQueryWindow(const QString& caption, const QString& sql, bool run) {
    // Starts as null, so the delete in the handler is harmless when the constructor itself throws.
    TSqlForm* form = nullptr;
    try {
        form = new TSqlForm();
        form->SetDBObjectFactory(FFacade.Factory());
        form->SetSqlText(sql);
        // AddChild returns the new sub-window, and the query glyph is set on that frame.
        FPager->AddChild(form, caption)->setWindowIcon(GlyphIcon(TGlyph::SqlQuery));
    } catch (const std::exception& e) {
        delete form;
        // A failure to build the window is reported with the "System Error" title and gives null,
        // which callers check.
        Messages().ShowError(QStringLiteral("Form create error: ") + QString::fromUtf8(e.what()) +
                                 QStringLiteral("\nPlease report \"Form create error\" to the "
                                                "support of Tavrine2."),
                             QStringLiteral("System Error"));
        return nullptr;
    }
    // Runs only after the window is in its tab; an error in the run goes through Guarded and the
    // window stays open.
    if (run) Guarded([&] { form->Run(); });
    return form;
}

void TMainForm::SqlQuery() {
    // A new empty query, captioned with a leading space like the other query windows.
    OpenQueryWindow(QStringLiteral(" Query"), QString(), false);
}

void TMainForm::OpenSqlFile() {
    const QString path =
        ChooseOpenFile(this, QStringLiteral("dlgOpenSqlFile"), QStringLiteral("Open Sql File"),
                       QStringLiteral("Sql File (*.sql)"), QStringLiteral("sql"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty()) return;
    // The file is loaded only when the window could be made.
    if (TSqlForm* form = OpenQueryWindow(u' ' + QFileInfo(path).fileName(), QString(), false))
        form->LoadFile(path);
}

// --- the import wizards ---

void TMainForm::ImportFromFile() {
    QString storeType;
    // Cancelling the source type dialog starts no wizard.
    if (!FSourceTypeDlg->Execute(storeType)) return;
    std::unique_ptr<TConvertTypeOptions> options =
        TConvertTypeOptions::CreateFromName(QStringLiteral("TxtToTable"));
    // The file import takes the store type chosen in the dialog; the folder import below does not
    // ask for one.
    options->SourceStoreType = storeType;
    RunWizard(std::move(options), QString());
    // The main window is brought back to the front after the wizard returns.
    raise();
}

void TMainForm::ImportFromFolder() {
    RunWizard(TConvertTypeOptions::CreateFromName(QStringLiteral("TxtSetToTable")), QString());
    raise();
}

void TMainForm::RunWizard(std::unique_ptr<TConvertTypeOptions> options, const QString& session) {
    std::unique_ptr<TConvertWizard> wizard;
    // The options decide between the many-to-one wizard and the one-to-one wizard.
    if (options->IsNTo1())
        wizard = std::make_unique<TNTo1Wizard>(std::move(options), this);
    else
        wizard = std::make_unique<T1To1Wizard>(std::move(options), this);
    try {
        wizard->Create();
        // The table picked in the object tree is the destination.
        if (session.isEmpty() && FObjectView->IsTableSelected())
            wizard->PreselectTable(FObjectView->Schema(), FObjectView->SelectedObject());
        if (session.isEmpty())
            wizard->Execute();
        else
            wizard->ExecuteSession(session);
    } catch (const std::exception& e) {
        // An exception from making or running the wizard is reported, and the wizard is freed when
        // this method returns.
        ReportException(e);
    }
}

void TMainForm::LoadSession(bool folder) {
    const QString path =
        TFileNameEdit::OpenChooser()(this,
                                     folder ? QStringLiteral("Load Session - Import From Folder")
                                            : QStringLiteral("Load Session - Import From File"),
                                     folder ? QStringLiteral("Load Folder Session(*.ldm)|*.ldm")
                                            : QStringLiteral("Load File Session(*.ldr)|*.ldr"),
                                     // Where sessions are saved unless the user chose another.
                                     GetDocumentsTavrineFolder());
    if (path.isEmpty()) return;
    OpenSessionFile(path, folder);
}

void TMainForm::OpenSessionFile(const QString& path, bool folder) {
    // A missing path and a folder both fail this check and only get the message.
    if (!QFileInfo(path).isFile()) {
        Messages().Show(QStringLiteral("File ") + path + QStringLiteral(" not exists."));
        return;
    }
    // The file's own convert type and source store type, else the command's.
    std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::CreateFromFile(path);
    // Null when the file names no usable convert type; then the command's folder flag decides the
    // type.
    if (!options)
        options = TConvertTypeOptions::CreateFromName(folder ? QStringLiteral("TxtSetToTable")
                                                             : QStringLiteral("TxtToTable"));
    RunWizard(std::move(options), path);
    raise();
}

void TMainForm::OpenStartFile(const QString& path) {
    // A ".tsw" file, in any letter case, opens in the viewer and needs no connection.
    if (QFileInfo(path).suffix().compare(QStringLiteral("tsw"), Qt::CaseInsensitive) == 0) {
        TFileViewerForm viewer(this);
        viewer.Execute(path);
        return;
    }
    // A session needs the connection: without a logon it is not opened.
    if (!FFacade.IsConnected()) return;
    // A ".ldm" suffix opens as a folder session, and any other suffix as a file session.
    OpenSessionFile(
        path, QFileInfo(path).suffix().compare(QStringLiteral("ldm"), Qt::CaseInsensitive) == 0);
}

void TMainForm::CreateBatchFile() {
    // Without a registered dialog hook, a "not available" notice is shown instead.
    if (!TLogonBatchFileCreator::DialogHook()) {
        ShowNotAvailable(QStringLiteral("The batch file dialog"));
        return;
    }
    // The dialog shows only when the running application is a TConvertApp that has a batch file
    // creator.
    if (auto* app = dynamic_cast<TConvertApp*>(TApp::Instance()); app && app->BatchFileCreator())
        app->BatchFileCreator()->ShowDialog();
}

void TMainForm::ScheduledTasks() {
    TTaskSchedulerForm form(this);
    form.Execute();
}

void TMainForm::CheckUpdate() {
    // The answer comes back from the background to the update notice.
    if (TUpdateCheck::Host().isEmpty()) {
        Messages().Show(QStringLiteral("No update server is set. Set \"UpdateHost\" in section "
                                       "\"General\" of ") +
                        GetConfigFilePath() + u'.');
        return;
    }
    TUpdateCheck::StartManual();
}

// --- small dialogs and the help ---

void TMainForm::Settings() {
    TDBObjectFactory* factory = FFacade.Factory();
    TLoadOptionDlg dialog(this);
    // Offers the column types of the connected kind, or of a fixed default kind while logged off.
    dialog.Execute(factory ? factory->GetKind() : QStringLiteral("DB2"));
}

void TMainForm::DatabaseInformation() {
    TDBInfoDlg dialog(this);
    dialog.Execute();
}

void TMainForm::ShowLog() {
    TLogViewerForm form(this);
    form.Execute();
}

void TMainForm::About() {
    TAboutBox box(this);
    box.exec();
}

void TMainForm::OpenExceptionFile() {
    // The file name is appended directly to the data folder path.
    OpenFileWithDesktop(GetTavrineDataFolder() + QStringLiteral("exception.log"));
}

void TMainForm::OpenHomepage() {
    const QString page = AppConfig().Homepage.trimmed();
    if (page.isEmpty()) {
        Messages().Show(
            QStringLiteral("No homepage is set. Set \"Homepage\" in section \"General\" of ") +
            GetConfigFilePath() + u'.');
        return;
    }
    // fromUserInput also accepts a bare host name and adds a scheme to it.
    OpenWithDesktop(QUrl::fromUserInput(page));
}

void TMainForm::OpenSupportEmail() {
    const QString address = AppConfig().SupportEmail.trimmed();
    if (address.isEmpty()) {
        Messages().Show(QStringLiteral("No support address is set. Set \"SupportEmail\" in section "
                                       "\"General\" of ") +
                        GetConfigFilePath() + u'.');
        return;
    }
    // The address is opened as a mailto link with the desktop's mail handler.
    OpenWithDesktop(QUrl(QStringLiteral("mailto:") + address));
}
