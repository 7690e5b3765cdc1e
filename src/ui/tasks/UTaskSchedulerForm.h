#pragma once

#include <QDialog>
#include <QStringList>

#include "tasks/UTaskScheduler.h"

class QAction;
class QLabel;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

// The task list ("Task Scheduler", modal): this program's tasks in the user's crontab with
// their schedule, next and last run, status and creator; New Task, Run, Delete, Properties
// and Refresh on the tool bar and on a context menu.
class TTaskSchedulerForm : public QDialog {
    Q_OBJECT
public:
    explicit TTaskSchedulerForm(QWidget* parent = nullptr);

    // Reads the list, then shows the window until it is closed.
    void Execute();
    // Reads the crontab again (errors are reported); the selection is kept by name.
    void RefreshList();

    // The commands, as the tool bar and the context menu run them.
    void NewTask();
    void RunSelected();
    void DeleteSelected();
    void ShowProperties();

    QStringList SelectedNames() const;
    // The commands of the list's context menu: Run, Delete and Properties with a row
    // selected, else New Task and Refresh.
    QList<QAction*> ContextActions() const;

private:
    QAction* NewAction(const char* name, const QString& caption, const QString& hint,
                       const QString& statusTip, void (TTaskSchedulerForm::*command)());
    void UpdateCommands();
    void FitColumns();

    TTaskScheduler FScheduler;
    QLabel* FHeader;
    QTreeWidget* FList;
    QStatusBar* FStatus;
    QAction* FNewTask;
    QAction* FRun;
    QAction* FDelete;
    QAction* FProperties;
    QAction* FRefresh;
};
