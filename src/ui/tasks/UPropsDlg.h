#pragma once

#include <QDialog>

#include "tasks/UTaskScheduler.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TTriggerPanel;

// The properties of a scheduled task: "Task" (application, parameters, working directory,
// creator, enabled), "Schedule" (last and next run, the trigger) and "Custom" (comments).
// OK writes the task in place of its entry in one change; when that fails the dialog stays
// open and the entry as it was. Cancel writes nothing.
class TPropsDlg : public QDialog {
    Q_OBJECT
public:
    TPropsDlg(const TTaskItem& task, QWidget* parent = nullptr);

    // True when the task was saved.
    bool Execute();

private:
    bool Save();
    TTaskItem BuildTask() const;

    TTaskScheduler FScheduler;
    TTaskItem FTask;
    QTabWidget* FTabs;
    QLineEdit* FApplication;
    QLineEdit* FParameters;
    QLineEdit* FWorkDir;
    QLineEdit* FCreator;
    QCheckBox* FEnabled;
    QComboBox* FKind;
    TTriggerPanel* FTrigger;
    QLineEdit* FComments;
};
