/*
 * Shows one scheduled task in three tabs and writes the edited task back through FScheduler. The
 * constructor fills every field from the task, whose copy FTask is the base that BuildTask starts
 * from. OK calls Save, which checks the trigger and then the application before it saves the built
 * task under FTask's name. The dialog is accepted only when that save returns without throwing. A
 * task with a RawCommand shows that command read-only, and BuildTask leaves its command fields as
 * they were.
 */
#include "ui/tasks/UPropsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/UException.h"
#include "ui/common/UMessageService.h"
#include "ui/tasks/UTriggerPanel.h"

namespace {
// The entry of the kind box that keeps a schedule no trigger says, as the crontab has it.
const int AsWritten = -1;
}  // namespace

// FTask keeps an unchanged copy of task: BuildTask edits a copy of it and Save passes its name to
// find the entry to replace.
TPropsDlg::TPropsDlg(const TTaskItem& task, QWidget* parent) : QDialog(parent), FTask(task) {
    setObjectName(QStringLiteral("PropsDlg"));
    setWindowTitle(task.Name);
    auto* main = new QVBoxLayout(this);
    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("pcProps"));
    main->addWidget(FTabs, 1);

    // Task.
    auto* taskPage = new QWidget(FTabs);
    taskPage->setObjectName(QStringLiteral("tsTask"));
    auto* form = new QFormLayout(taskPage);
    auto* name = new QLabel(task.Name, taskPage);
    name->setObjectName(QStringLiteral("lblTaskName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    form->addRow(name);
    auto edit = [taskPage](const char* objectName, const QString& text) {
        auto* field = new QLineEdit(text, taskPage);
        field->setObjectName(QLatin1String(objectName));
        return field;
    };
    // A non-empty RawCommand takes the place of application name in the first field, changes its
    // label and, further down, disables the command fields.
    const bool ownForm = task.RawCommand.isEmpty();
    FApplication = edit("edtApplication", ownForm ? task.ApplicationName : task.RawCommand);
    FParameters = edit("edtParameters", task.Parameters());
    FWorkDir = edit("edtWorkDir", task.WorkingDirectory);
    FCreator = edit("edtCreator", task.Creator);
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), taskPage);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    connect(browse, &QPushButton::clicked, this, [this] {
        // The dialog opens in the folder of whatever the field holds now.
        const QString file = QFileDialog::getOpenFileName(
            this, QStringLiteral("Application"), QFileInfo(FApplication->text()).absolutePath(),
            QStringLiteral("Batch Files (*.sh);;All Files (*)"));
        // An empty result means the file dialog was cancelled, so nothing changes.
        if (file.isEmpty()) return;
        FApplication->setText(file);
        // Choosing a file also sets the working directory to that file's folder.
        FWorkDir->setText(QFileInfo(file).absolutePath());
    });
    auto* appRow = new QHBoxLayout();
    appRow->addWidget(FApplication, 1);
    appRow->addWidget(browse);
    auto* appLabel = new QLabel(ownForm ? QStringLiteral("&Application:")
                                        : QStringLiteral("&Command (as the crontab has it):"),
                                taskPage);
    appLabel->setBuddy(FApplication);
    form->addRow(appLabel, appRow);
    auto row = [form, taskPage](const char* caption, QWidget* field) {
        auto* label = new QLabel(QLatin1String(caption), taskPage);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    row("&Parameters:", FParameters);
    row("&Work Dir:", FWorkDir);
    row("C&reator:", FCreator);
    if (!ownForm) {
        // A command edited by hand in the crontab is kept as it is.
        for (QWidget* field :
             {static_cast<QWidget*>(FApplication), static_cast<QWidget*>(FParameters),
              static_cast<QWidget*>(FWorkDir), static_cast<QWidget*>(browse)})
            field->setEnabled(false);
    }
    FEnabled =
        new QCheckBox(QStringLiteral("&Enabled (scheduled task runs at specified time)"), taskPage);
    FEnabled->setObjectName(QStringLiteral("chkEnabled"));
    FEnabled->setChecked(task.Enabled);
    form->addRow(FEnabled);
    FTabs->addTab(taskPage, QStringLiteral("Task"));

    // Schedule.
    auto* schedulePage = new QWidget(FTabs);
    schedulePage->setObjectName(QStringLiteral("tsSchedule"));
    auto* scheduleLayout = new QVBoxLayout(schedulePage);
    auto* times = new QFormLayout();
    auto* lastRun = new QLabel(TTaskItem::RunTimeText(task.LastRunTime), schedulePage);
    lastRun->setObjectName(QStringLiteral("lblLastRunTime"));
    auto* nextRun = new QLabel(task.NextRunText(QDateTime::currentDateTime()), schedulePage);
    nextRun->setObjectName(QStringLiteral("lblNextRunTime"));
    times->addRow(QStringLiteral("Last Run Time:"), lastRun);
    times->addRow(QStringLiteral("Next Run Time:"), nextRun);
    scheduleLayout->addLayout(times);
    auto* kindRow = new QHBoxLayout();
    auto* kindLabel = new QLabel(QStringLiteral("Sc&hedule Task:"), schedulePage);
    FKind = new QComboBox(schedulePage);
    FKind->setObjectName(QStringLiteral("cbbScheduleKind"));
    kindLabel->setBuddy(FKind);
    TTaskTrigger trigger;
    // GetTrigger is false when the crontab time matches no trigger kind. The AsWritten entry is
    // then added first, so it is the selected entry and the panel stays disabled.
    const bool known = task.GetTrigger(trigger);
    if (!known) FKind->addItem(QStringLiteral("As the crontab says: ") + task.CronTime, AsWritten);
    for (const TTriggerChoice& choice : TriggerChoices())
        FKind->addItem(choice.Text, int(choice.Kind));
    kindRow->addWidget(kindLabel);
    kindRow->addWidget(FKind, 1);
    scheduleLayout->addLayout(kindRow);
    FTrigger = new TTriggerPanel(schedulePage);
    scheduleLayout->addWidget(FTrigger, 1);
    if (known) {
        FTrigger->SetTrigger(trigger);
        // With a known trigger there is no AsWritten entry, so the raw crontab time cannot be
        // chosen again.
        FKind->setCurrentIndex(FKind->findData(int(trigger.Kind)));
    }
    FTrigger->setEnabled(known);
    // This is connected only after the first selection is made, so setCurrentIndex above does not
    // run the handler over the trigger just loaded.
    connect(FKind, &QComboBox::currentIndexChanged, this, [this] {
        const int kind = FKind->currentData().toInt();
        FTrigger->setEnabled(kind != AsWritten);
        if (kind != AsWritten) FTrigger->SetKind(TTaskTrigger::TKind(kind));
    });
    FTabs->addTab(schedulePage, QStringLiteral("Schedule"));

    // Custom.
    auto* customPage = new QWidget(FTabs);
    customPage->setObjectName(QStringLiteral("tsCustom"));
    auto* customForm = new QFormLayout(customPage);
    FComments = new QLineEdit(task.Comment, customPage);
    FComments->setObjectName(QStringLiteral("edtComments"));
    auto* commentsLabel = new QLabel(QStringLiteral("&Comments:"), customPage);
    commentsLabel->setBuddy(FComments);
    customForm->addRow(commentsLabel, FComments);
    FTabs->addTab(customPage, QStringLiteral("Custom"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Save()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    main->addWidget(buttons);
    // The dialog is at least 90 average characters wide and 24 lines tall, or its size hint plus
    // two lines, whichever is larger.
    const QSize hint = sizeHint();
    resize(qMax(hint.width(), fontMetrics().averageCharWidth() * 90),
           qMax(hint.height() + fontMetrics().height() * 2, fontMetrics().height() * 24));
}

// Fields the dialog does not show, such as the name, RawCommand and run times, come unchanged from
// FTask.
TTaskItem TPropsDlg::BuildTask() const {
    TTaskItem task = FTask;
    if (task.RawCommand.isEmpty()) {
        task.ApplicationName = FApplication->text().trimmed();
        task.SetParameters(FParameters->text());
        task.WorkingDirectory = FWorkDir->text().trimmed();
    }
    task.Creator = FCreator->text().trimmed();
    task.Comment = FComments->text().trimmed();
    task.Enabled = FEnabled->isChecked();
    // Under AsWritten the trigger is not touched, so the crontab time stays as written.
    if (FKind->currentData().toInt() != AsWritten) {
        TTaskTrigger trigger = FTrigger->Trigger();
        // The kind comes from the combo box, whatever kind the panel's own trigger carries.
        trigger.Kind = TTaskTrigger::TKind(FKind->currentData().toInt());
        task.SetTrigger(trigger);
    }
    return task;
}

// The checks run in order: first the trigger, on the Schedule tab (index 1), then the application,
// on the Task tab (index 0), and last the write. The first failure shows its message and returns
// false, which keeps the dialog open.
bool TPropsDlg::Save() {
    if (FKind->currentData().toInt() != AsWritten) {
        const QString problem = FTrigger->Validate();
        if (!problem.isEmpty()) {
            FTabs->setCurrentIndex(1);
            Messages().ShowError(problem, windowTitle());
            return false;
        }
    }
    const TTaskItem task = BuildTask();
    // isExecutable is false for a missing file, so an empty application name fails here too; raw
    // commands skip this check.
    if (task.RawCommand.isEmpty() && !QFileInfo(task.ApplicationName).isExecutable()) {
        FTabs->setCurrentIndex(0);
        FApplication->setFocus();
        Messages().ShowError(QStringLiteral("The application \"") + task.ApplicationName +
                                 QStringLiteral("\" does not exist or is not executable."),
                             windowTitle());
        return false;
    }
    try {
        // FTask.Name identifies the entry that the built task replaces.
        FScheduler.Save(task, FTask.Name);
    } catch (const std::exception& e) {
        Messages().ShowError(ExceptionMessage(e), windowTitle());
        return false;
    }
    return true;
}

bool TPropsDlg::Execute() {
    // Accepted is reached only through a Save that returned true.
    return exec() == QDialog::Accepted;
}
