/*
 * Lists the crontab's tasks in a tree, one row per task, under a toolbar of actions that act on
 * the selected rows. Each action's member runs inside Guarded. RefreshList rebuilds every row from
 * FScheduler after each change and keeps the selection by task name. UpdateCommands enables the
 * actions by how many rows are selected. Execute fills the list before it shows the modal dialog.
 */
#include "ui/tasks/UTaskSchedulerForm.h"

#include <QAction>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/common/UErrorReport.h"
#include "ui/common/UMessageService.h"
#include "ui/tasks/UNewTaskWizard.h"
#include "ui/tasks/UPropsDlg.h"

namespace {
// The column order of the tree. FitColumns' table of minimum widths follows it from colName to
// colStatus.
enum TColumn { colName, colSchedule, colNextRun, colLastRun, colStatus, colCreator };
}

TTaskSchedulerForm::TTaskSchedulerForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TaskSchedulerForm"));
    setWindowTitle(QStringLiteral("Task Scheduler"));
    auto* main = new QVBoxLayout(this);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("tbTasks"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FNewTask = NewAction("actNewTask", QStringLiteral("New Task"), QStringLiteral("New"),
                         QStringLiteral("Creates a new task"), &TTaskSchedulerForm::NewTask);
    FRun = NewAction("actRun", QStringLiteral("Run"), QStringLiteral("Run"),
                     QStringLiteral("Runs the task immediately"), &TTaskSchedulerForm::RunSelected);
    FDelete = NewAction("actDelete", QStringLiteral("Delete"), QStringLiteral("Delete"),
                        QStringLiteral("Deletes the seleceted task(s)"),
                        &TTaskSchedulerForm::DeleteSelected);
    FProperties = NewAction(
        "actProperties", QStringLiteral("Properties"), QStringLiteral("Properties"),
        QStringLiteral("Displays Properties Dialog"), &TTaskSchedulerForm::ShowProperties);
    FRefresh =
        NewAction("actRefresh", QStringLiteral("Refresh"), QStringLiteral("Refresh"),
                  QStringLiteral("Refreshes the task list"), &TTaskSchedulerForm::RefreshList);
    FNewTask->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    FRun->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    FDelete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    FProperties->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    FRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    FDelete->setShortcut(QKeySequence::Delete);
    FRefresh->setShortcut(QKeySequence::Refresh);
    FProperties->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    for (QAction* action : {FNewTask, FRun, FDelete, FProperties, FRefresh})
        tools->addAction(action);
    main->addWidget(tools);

    FHeader = new QLabel(
        QStringLiteral(" Scheduled tasks on %1").arg(TTaskScheduler::TargetComputer()), this);
    FHeader->setObjectName(QStringLiteral("lblHeader"));
    main->addWidget(FHeader);

    FList = new QTreeWidget(this);
    FList->setObjectName(QStringLiteral("lvTasks"));
    FList->setAccessibleName(QStringLiteral("Scheduled tasks"));
    FList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Schedule"),
                            QStringLiteral("Next Run Time"), QStringLiteral("Last Run Time"),
                            QStringLiteral("Status"), QStringLiteral("Creator")});
    FList->setRootIsDecorated(false);
    FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FList->setAllColumnsShowFocus(true);
    // Sorting stays off, so the rows keep the order in which FScheduler returns the tasks.
    FList->setSortingEnabled(false);
    FList->header()->setStretchLastSection(true);
    FitColumns();
    main->addWidget(FList, 1);
    FHeader->setBuddy(FList);
    connect(FList, &QTreeWidget::itemSelectionChanged, this, &TTaskSchedulerForm::UpdateCommands);
    // Properties is enabled only for exactly one selected row, so double-clicking does nothing
    // when several rows are selected.
    connect(FList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (FProperties->isEnabled()) FProperties->trigger();
    });
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FList, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("mnuTasks"));
        menu.addActions(ContextActions());
        menu.exec(FList->viewport()->mapToGlobal(at));
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    main->addWidget(buttons);
    FStatus = new QStatusBar(this);
    FStatus->setObjectName(QStringLiteral("sbStatus"));
    FStatus->setSizeGripEnabled(false);
    main->addWidget(FStatus);

    // With the list still empty, Run, Delete and Properties start disabled.
    UpdateCommands();
    resize(fontMetrics().averageCharWidth() * 150, fontMetrics().height() * 24);
}

// Creates a toolbar action that runs command inside Guarded and shows statusTip in the status bar
// for three seconds on hover.
QAction* TTaskSchedulerForm::NewAction(const char* name, const QString& caption,
                                       const QString& hint, const QString& statusTip,
                                       void (TTaskSchedulerForm::*command)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setStatusTip(statusTip);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Added to the dialog as well, so with WidgetWithChildrenShortcut its shortcut works wherever
    // the focus is inside the dialog.
    addAction(action);
    connect(action, &QAction::triggered, this,
            [this, command] { Guarded([&] { (this->*command)(); }); });
    connect(action, &QAction::hovered, this,
            [this, statusTip] { FStatus->showMessage(statusTip, 3000); });
    return action;
}

void TTaskSchedulerForm::Execute() {
    RefreshList();
    exec();
}

void TTaskSchedulerForm::RefreshList() {
    // Names are read before the clear so they can be selected again in the new rows.
    const QStringList selected = SelectedNames();
    FList->clear();
    // This runs right after the clear, so if FScheduler.Refresh throws, the actions already match
    // the empty list.
    UpdateCommands();
    FScheduler.Refresh();
    const QDateTime now = QDateTime::currentDateTime();
    QFileIconProvider icons;
    for (const TTaskItem& task : FScheduler.Tasks()) {
        auto* item = new QTreeWidgetItem(FList);
        item->setText(colName, task.Name);
        // SelectedNames reads the name from UserRole, not from the shown text.
        item->setData(colName, Qt::UserRole, task.Name);
        if (!task.ApplicationName.isEmpty())
            item->setIcon(colName, icons.icon(QFileInfo(task.ApplicationName)));
        item->setText(colSchedule, task.ScheduleText());
        item->setText(colNextRun, task.NextRunText(now));
        item->setText(colLastRun, TTaskItem::RunTimeText(task.LastRunTime));
        item->setText(colStatus, task.StatusText());
        item->setText(colCreator, task.Creator);
        item->setToolTip(colName,
                         task.RawCommand.isEmpty() ? task.ApplicationName : task.RawCommand);
        // Names that are no longer in the crontab simply stay unselected.
        if (selected.contains(task.Name)) item->setSelected(true);
    }
    FitColumns();
    FStatus->showMessage(QStringLiteral("%1 task(s)").arg(FScheduler.Tasks().size()));
    UpdateCommands();
}

// Returns the names in row order; with rows 0 and 2 selected it returns those two names.
QStringList TTaskSchedulerForm::SelectedNames() const {
    QStringList names;
    for (int i = 0; i < FList->topLevelItemCount(); ++i)
        if (FList->topLevelItem(i)->isSelected())
            names << FList->topLevelItem(i)->data(colName, Qt::UserRole).toString();
    return names;
}

void TTaskSchedulerForm::FitColumns() {
    // Each column as wide as its texts, and never narrower than what it usually holds: an
    // empty or short list does not squeeze the columns to their captions.
    const QFontMetrics metrics = FList->fontMetrics();
    // There are five minimum widths, for colName through colStatus. Creator is the last column and
    // is stretched instead.
    const int minimum[] = {metrics.averageCharWidth() * 20, metrics.averageCharWidth() * 34,
                           metrics.horizontalAdvance(QStringLiteral("2026-12-31 23:59:59")) + 24,
                           metrics.horizontalAdvance(QStringLiteral("2026-12-31 23:59:59")) + 24,
                           metrics.horizontalAdvance(QStringLiteral("No valid triggers")) + 16};
    // c runs from 0 to 4. With an average character width of 7, Name gets at least 140 pixels and
    // Schedule at least 238.
    for (int c = colName; c < colCreator; ++c) {
        FList->resizeColumnToContents(c);
        FList->setColumnWidth(c, qMax(FList->columnWidth(c), minimum[c - colName]));
    }
}

void TTaskSchedulerForm::UpdateCommands() {
    // With three rows selected, Run and Delete are enabled and Properties is not.
    const qsizetype selected = SelectedNames().size();
    FProperties->setEnabled(selected == 1);
    FRun->setEnabled(selected >= 1);
    FDelete->setEnabled(selected >= 1);
}

void TTaskSchedulerForm::NewTask() {
    // The wizard's result is ignored: its Back or Cancel can also change the crontab, so the list
    // is refreshed either way.
    TNewTaskWizard wizard(QString(), this);
    wizard.Execute();
    RefreshList();
}

void TTaskSchedulerForm::RunSelected() {
    for (const QString& name : SelectedNames())
        if (const auto task = FScheduler.Activate(name)) FScheduler.Run(*task);
    // The task marks its start a moment later: the last run time then shows it.
    QTimer::singleShot(1000, this, [this] { Guarded([&] { RefreshList(); }); });
}

void TTaskSchedulerForm::DeleteSelected() {
    const QStringList names = SelectedNames();
    if (names.isEmpty()) return;
    if (!Messages().AskYesNo(
            QStringLiteral("Are you sure you want to delete the selected task(s)?"),
            QStringLiteral("Task Scheduler")))
        return;
    // One change of the crontab for all of them; when it cannot be written, none is deleted
    // and the reason is shown.
    try {
        FScheduler.Delete(names);
    } catch (...) {
        // The list is rebuilt from the crontab before the error goes on to Guarded, so it shows
        // what was actually kept.
        RefreshList();
        throw;
    }
    RefreshList();
}

void TTaskSchedulerForm::ShowProperties() {
    const QStringList names = SelectedNames();
    if (names.size() != 1) return;
    const auto task = FScheduler.Activate(names.first());
    // No task means the selected task is no longer in the crontab, so only the list is refreshed.
    if (!task) {
        RefreshList();
        return;
    }
    TPropsDlg dialog(*task, this);
    dialog.Execute();
    RefreshList();
}

QList<QAction*> TTaskSchedulerForm::ContextActions() const {
    // With several rows selected Properties is still offered, but it is disabled.
    if (!SelectedNames().isEmpty()) return {FRun, FDelete, FProperties};
    return {FNewTask, FRefresh};
}
