#pragma once

#include <QDialog>

#include "tasks/UTaskScheduler.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TTriggerPanel;

// The new-task wizard ("Scheduled task wizard"): the application with its parameters,
// working directory, creator and comment; the task's name and the kind of trigger; the
// trigger's details; and a last page that tells the task has been scheduled. Moving on to
// that page writes the task into the crontab in one change (a failing write keeps the page
// before it); Finish keeps it, while Back or Cancel from the last page take it out again
// and put back a task it replaced. Before the last page nothing is written. A task of an
// existing name is replaced only after asking, so a failing write leaves it as it was.
class TNewTaskWizard : public QDialog {
    Q_OBJECT
public:
    // `application`: the program to run (the batch file of "Create && Schedule Task");
    // empty: this program's own executable.
    explicit TNewTaskWizard(const QString& application = QString(), QWidget* parent = nullptr);

    // Runs the wizard; true when a task was written.
    bool Execute();
    // The name of the task written.
    const QString& TaskName() const { return FTaskName; }

    // The page shown (0 "Custom Data", 1 "Task Name", 2 "Trigger Details", 3 "Finish").
    int PageIndex() const;

private:
    QWidget* NewCustomDataPage();
    QWidget* NewTaskNamePage();
    QWidget* NewFinishPage();
    void Back();
    void Next();
    bool LeavePage(int page);
    void ShowPage(int page);
    void UpdateButtons();
    // Writes the task (replacing the one agreed to); false, with the reason shown, when the
    // crontab cannot be written.
    bool Finish();
    // Takes the written task out again: the replaced task back, or the new one deleted.
    bool Unschedule();
    void reject() override;
    TTaskItem BuildTask() const;
    TTaskTrigger::TKind ChosenKind() const;

    TTaskScheduler FScheduler;
    QListWidget* FSteps;
    QStackedWidget* FPages;
    QPushButton* FBack;
    QPushButton* FNext;
    QLineEdit* FApplication;
    QLineEdit* FParameters;
    QLineEdit* FWorkDir;
    QLineEdit* FCreator;
    QLineEdit* FComments;
    QLineEdit* FName;
    QListWidget* FTriggers;
    TTriggerPanel* FTrigger;
    QLabel* FFinishName;
    QLabel* FFinishSchedule;
    // The task of the name that the user agreed to replace.
    QString FReplacing;
    std::optional<TTaskItem> FReplaced;  // the task FReplacing names, as it was
    bool FScheduled = false;             // the task is in the crontab (last page)
    QString FTaskName;
};
