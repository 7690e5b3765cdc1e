#pragma once

#include <QList>
#include <QMainWindow>
#include <memory>

#include "ui/logon/UDBFacade.h"

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QToolButton;
class QTreeWidget;
class TDBObjectView;
class TMDIPager;
class TSelectSourceFileTypeDlg;
class TConvertTypeOptions;
class TSqlForm;

// The interactive frame of the tool: menus and tool bar, the database object tree with
// its schema box on the left, and the tabbed child windows on the right. Everything that
// touches the database goes through the destination DB object factory of the
// application.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    static QString LoggedOnCaption() { return QStringLiteral("Tavrine2"); }
    static QString NotLoggedOnCaption() { return QStringLiteral("Tavrine2 -- Not Logged On"); }

    // The commands.
    void Logon();
    void Logoff();
    void ShowStartDialog();
    // A file to open once the window is shown, instead of the start dialog: a session file
    // in its wizard after the logon, a workspace file in the file viewer.
    void SetStartFile(const QString& path) { FStartFile = path; }
    // A child window on the destination connection with the statement; run at once when
    // asked. Null when it could not be made (the user is told).
    TSqlForm* OpenQueryWindow(const QString& caption, const QString& sql, bool run);

    TDBObjectView* ObjectView() const { return FObjectView; }
    TMDIPager* Pager() const { return FPager; }
    QMdiArea* ChildArea() const { return FArea; }
    // Whether the start dialog was shown in this run.
    bool StartDialogShown() const { return FStartDialogShown; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* NewAction(const char* name, const QString& caption, const QString& hint = QString());
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreatePanels();
    void FirstShown();
    void SetLoggedOn(bool loggedOn);
    void UpdateWindowCommands();
    void FillWindowList();
    void Tile(Qt::Orientation orientation);
    void RunEditCommand(int command);
    // The object tree is refreshed (the tables may have changed).
    void TablesChanged();

    void ImportFromFile();
    void ImportFromFolder();
    void SqlQuery();
    void OpenSqlFile();
    void LoadSession(bool folder);
    void OpenSessionFile(const QString& path, bool folder);
    void OpenStartFile(const QString& path);
    // The wizard of the convert type, modal; on the session file when one is given.
    void RunWizard(std::unique_ptr<TConvertTypeOptions> options, const QString& session);
    void CreateBatchFile();
    void ScheduledTasks();
    void Settings();
    void DatabaseInformation();
    void ShowLog();
    void OpenExceptionFile();
    void OpenHomepage();
    void OpenSupportEmail();
    void CheckUpdate();
    void About();

    TDBFacade FFacade;
    bool FFirstShowDone = false;
    bool FStartDialogShown = false;
    bool FTreeRefreshPending = false;
    QString FStartFile;

    QMdiArea* FArea = nullptr;
    TMDIPager* FPager = nullptr;
    TDBObjectView* FObjectView = nullptr;
    QTreeWidget* FTree = nullptr;
    QLabel* FSchemaLabel = nullptr;
    QComboBox* FSchemaBox = nullptr;
    QMenu* FTreeMenu = nullptr;
    QMenu* FWindowMenu = nullptr;
    QList<QAction*> FWindowListActions;
    QLabel* FConnectionLabel = nullptr;
    TSelectSourceFileTypeDlg* FSourceTypeDlg = nullptr;

    QAction* FLogon = nullptr;
    QAction* FLogoff = nullptr;
    QAction* FDBInfo = nullptr;
    QAction* FImportFromFile = nullptr;
    QAction* FImportFromFolder = nullptr;
    QAction* FSqlQuery = nullptr;
    QAction* FOpenSqlFile = nullptr;
    QAction* FLoadFileSession = nullptr;
    QAction* FLoadFolderSession = nullptr;
    QAction* FExit = nullptr;
    QAction* FCreateBatchFile = nullptr;
    QAction* FScheduledTasks = nullptr;
    QAction* FSettings = nullptr;
    QAction* FCascade = nullptr;
    QAction* FTileHorizontal = nullptr;
    QAction* FTileVertical = nullptr;
    QAction* FCloseChild = nullptr;
    QAction* FHelpContent = nullptr;
    QAction* FShowLog = nullptr;
    QAction* FOpenExceptionFile = nullptr;
    QAction* FHomepage = nullptr;
    QAction* FSupportEmail = nullptr;
    QAction* FCheckUpdate = nullptr;
    QAction* FAbout = nullptr;
    QAction* FSelectTask = nullptr;
    QToolButton* FImportButton = nullptr;
    QToolButton* FSessionButton = nullptr;
    // What is usable only while logged on.
    QList<QObject*> FLogonCommands;
};
