/*
 * Runs a four-page wizard that builds a cron task from an application, its parameters and working
 * directory, a name and a trigger, and saves it through FScheduler. Next checks the current page
 * in LeavePage and skips the trigger details page for AtStartup. Finish saves the task as the last
 * page is reached, so that page reports a task already written, and FScheduled records this. Back
 * from the last page, and Cancel, undo the save through Unschedule, which restores a replaced task
 * or deletes the new one. UpdateButtons keeps Back, Next and Next's caption in step with the page
 * and the fields.
 */
#include "ui/tasks/UNewTaskWizard.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "base/UException.h"
#include "ui/common/UErrorReport.h"
#include "ui/common/UMessageService.h"
#include "ui/tasks/UTriggerPanel.h"

namespace {

// These page indexes follow the order in which the pages are added to FPages and the steps to
// FSteps; ShowPage relies on the two matching.
enum { pgCustomData, pgTaskName, pgTriggerDetails, pgFinish };

const QString WizardCaption = QStringLiteral("Scheduled task wizard");

QLabel* Text(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QLineEdit* Edit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// Why an application path cannot be run by cron; empty when it can.
QString ApplicationProblem(const QString& path) {
    // Checks run in order (empty, relative, missing, folder or not executable), and the first
    // problem found is returned.
    if (path.isEmpty()) return QStringLiteral("Please enter the application to run.");
    const QFileInfo info(path);
    if (!info.isAbsolute())
        return QStringLiteral(
                   "Please enter the full path of the application (cron starts tasks "
                   "with a minimal PATH): ") +
               path;
    if (!info.exists())
        return QStringLiteral("The application \"") + path + QStringLiteral("\" does not exist.");
    // A directory can carry the execute permission, so isDir is checked as well.
    if (info.isDir() || !info.isExecutable())
        return QStringLiteral("The application \"") + path +
               QStringLiteral("\" is not executable.");
    return QString();
}

}  // namespace

TNewTaskWizard::TNewTaskWizard(const QString& application, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("NewTaskWizard"));
    setWindowTitle(WizardCaption);
    auto* main = new QVBoxLayout(this);
    auto* body = new QHBoxLayout();
    main->addLayout(body, 1);

    // The steps on the left (shown, not clicked), the pages on the right.
    FSteps = new QListWidget(this);
    FSteps->setObjectName(QStringLiteral("lstSteps"));
    FSteps->addItems({QStringLiteral("Custom Data"), QStringLiteral("Task Name"),
                      QStringLiteral("Trigger Details"), QStringLiteral("Finish")});
    FSteps->setFocusPolicy(Qt::NoFocus);
    // The steps list takes neither mouse clicks nor focus; only ShowPage moves its current row.
    FSteps->setAttribute(Qt::WA_TransparentForMouseEvents);
    FSteps->setMaximumWidth(fontMetrics().averageCharWidth() * 20);
    body->addWidget(FSteps);
    FPages = new QStackedWidget(this);
    body->addWidget(FPages, 1);
    // The pages are added in the enum's order, so FPages->currentIndex() equals the pg constants.
    FPages->addWidget(NewCustomDataPage());
    FPages->addWidget(NewTaskNamePage());
    auto* details = new QWidget(FPages);
    details->setObjectName(QStringLiteral("pgTriggerDetails"));
    auto* detailsLayout = new QVBoxLayout(details);
    FTrigger = new TTriggerPanel(details);
    detailsLayout->addWidget(FTrigger);
    // Every change in the trigger panel rechecks whether Next may go on.
    connect(FTrigger, &TTriggerPanel::Changed, this, &TNewTaskWizard::UpdateButtons);
    FPages->addWidget(details);
    FPages->addWidget(NewFinishPage());

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    FBack = new QPushButton(QStringLiteral("< &Back"), this);
    FBack->setObjectName(QStringLiteral("btnBack"));
    FNext = new QPushButton(QStringLiteral("&Next >"), this);
    FNext->setObjectName(QStringLiteral("btnNext"));
    FNext->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(FBack);
    buttons->addWidget(FNext);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    connect(FBack, &QPushButton::clicked, this, [this] { Back(); });
    connect(FNext, &QPushButton::clicked, this, [this] { Next(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The application handed in (a batch file), or this program; its folder as working
    // directory.
    const QString program = application.isEmpty() ? QCoreApplication::applicationFilePath()
                                                  : QFileInfo(application).absoluteFilePath();
    // FApplication, FWorkDir and FCreator exist only once NewCustomDataPage has run above, so
    // these assignments must come after the pages are built.
    FApplication->setText(program);
    FWorkDir->setText(QFileInfo(program).absolutePath());
    FCreator->setText(TTaskScheduler::CurrentUserName());
    ShowPage(pgCustomData);
    // Tall enough for the tallest page (wrapped texts do not raise the minimum by themselves).
    const QSize hint = sizeHint();
    resize(qMax(hint.width(), fontMetrics().averageCharWidth() * 100),
           qMax(hint.height() + fontMetrics().height() * 2, fontMetrics().height() * 26));
}

QWidget* TNewTaskWizard::NewCustomDataPage() {
    auto* page = new QWidget(FPages);
    page->setObjectName(QStringLiteral("pgCustomData"));
    auto* grid = new QGridLayout(page);
    FApplication = Edit("edtApplication", page);
    FParameters = Edit("edtParameters", page);
    FWorkDir = Edit("edtWorkDir", page);
    FCreator = Edit("edtCreator", page);
    FComments = Edit("edtComments", page);
    FComments->setPlaceholderText(QStringLiteral("Type your comments here..."));
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), page);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    // Browse opens in the folder of the application entered so far. A chosen file also sets the
    // working directory to that file's folder.
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, QStringLiteral("Application"), QFileInfo(FApplication->text()).absolutePath(),
            QStringLiteral("Batch Files (*.sh);;All Files (*)"));
        if (file.isEmpty()) return;
        FApplication->setText(file);
        FWorkDir->setText(QFileInfo(file).absolutePath());
    });
    const struct {
        const char* Caption;
        QWidget* Field;
    } rows[] = {{"&Application:", FApplication},
                {"&Parameters:", FParameters},
                {"&Work Dir:", FWorkDir},
                {"&Creator:", FCreator},
                {"C&omments:", FComments}};
    int row = 0;
    for (const auto& r : rows) {
        auto* label = new QLabel(QLatin1String(r.Caption), page);
        label->setBuddy(r.Field);
        grid->addWidget(label, row, 0);
        grid->addWidget(r.Field, row, 1);
        ++row;
    }
    // Browse sits beside Application in row 0. After the loop row is 5, so the hint spans the
    // three columns of row 5 and row 6 takes the spare height.
    grid->addWidget(browse, 0, 2);
    auto* hint = Text(QStringLiteral("The task runs from the crontab of the current user, in the "
                                     "working directory and with the language settings of this "
                                     "session."),
                      page);
    grid->addWidget(hint, row, 0, 1, 3);
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(1, 1);
    // The tab order puts Browse between Application and Parameters rather than after the last
    // field.
    setTabOrder(FApplication, browse);
    setTabOrder(browse, FParameters);
    return page;
}

QWidget* TNewTaskWizard::NewTaskNamePage() {
    auto* page = new QWidget(FPages);
    page->setObjectName(QStringLiteral("pgTaskName"));
    auto* layout = new QVBoxLayout(page);
    auto* nameLabel = Text(QStringLiteral("&Type a name for this task.  The task name can be the "
                                          "same name as the program name."),
                           page);
    layout->addWidget(nameLabel);
    FName = Edit("edtTaskName", page);
    nameLabel->setBuddy(FName);
    layout->addWidget(FName);
    auto* triggersLabel = new QLabel(QStringLiteral("Perform this task:"), page);
    layout->addWidget(triggersLabel);
    FTriggers = new QListWidget(page);
    FTriggers->setObjectName(QStringLiteral("lstTriggers"));
    for (const TTriggerChoice& choice : TriggerChoices()) {
        auto* item = new QListWidgetItem(choice.Text, FTriggers);
        // The trigger kind is stored as an int under Qt::UserRole; ChosenKind reads it back.
        item->setData(Qt::UserRole, int(choice.Kind));
    }
    // The first choice is preselected, so on the name page a non-blank name alone is enough to
    // enable Next.
    FTriggers->setCurrentRow(0);
    triggersLabel->setBuddy(FTriggers);
    layout->addWidget(FTriggers, 1);
    connect(FName, &QLineEdit::textChanged, this, &TNewTaskWizard::UpdateButtons);
    connect(FTriggers, &QListWidget::currentRowChanged, this, &TNewTaskWizard::UpdateButtons);
    return page;
}

QWidget* TNewTaskWizard::NewFinishPage() {
    auto* page = new QWidget(FPages);
    page->setObjectName(QStringLiteral("pgFinish"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        Text(QStringLiteral("You have successfully scheduled the following task:"), page));
    FFinishName = Text(QString(), page);
    FFinishName->setObjectName(QStringLiteral("lblTaskName"));
    QFont bold = FFinishName->font();
    bold.setBold(true);
    FFinishName->setFont(bold);
    FFinishName->setIndent(fontMetrics().averageCharWidth() * 4);
    layout->addWidget(FFinishName);
    layout->addWidget(Text(QStringLiteral("cron will perform this task:"), page));
    FFinishSchedule = Text(QString(), page);
    FFinishSchedule->setObjectName(QStringLiteral("lblSchedule"));
    FFinishSchedule->setIndent(fontMetrics().averageCharWidth() * 4);
    layout->addWidget(FFinishSchedule);
    layout->addStretch(1);
    layout->addWidget(
        Text(QStringLiteral("Click Finish to add this task to your schedule."), page));
    return page;
}

int TNewTaskWizard::PageIndex() const {
    return FPages->currentIndex();
}

TTaskTrigger::TKind TNewTaskWizard::ChosenKind() const {
    const QListWidgetItem* item = FTriggers->currentItem();
    // With no current item the kind falls back to Daily.
    return item ? TTaskTrigger::TKind(item->data(Qt::UserRole).toInt()) : TTaskTrigger::Daily;
}

void TNewTaskWizard::ShowPage(int page) {
    // The proposed name is the application's file name without its last suffix:
    // "/opt/run/nightly.sh" gives "nightly" and "a.tar.gz" gives "a.tar". It is proposed only
    // while the field is empty, so a name the user typed stays.
    if (page == pgTaskName && FName->text().isEmpty())
        FName->setText(QFileInfo(FApplication->text().trimmed()).completeBaseName());
    if (page == pgFinish) {
        // The finish page shows what BuildTask gives from the current fields, which Finish has
        // just saved.
        const TTaskItem task = BuildTask();
        FFinishName->setText(task.Name);
        FFinishSchedule->setText(task.ScheduleText());
    }
    FPages->setCurrentIndex(page);
    FSteps->setCurrentRow(page);
    UpdateButtons();
    // The first field of the page gets the focus.
    if (page == pgCustomData)
        FApplication->setFocus();
    else if (page == pgTaskName)
        FName->setFocus();
    else
        FNext->setFocus();
}

void TNewTaskWizard::UpdateButtons() {
    const int page = PageIndex();
    FBack->setEnabled(page > pgCustomData);
    FNext->setText(page == pgFinish ? QStringLiteral("&Finish") : QStringLiteral("&Next >"));
    bool canGo = true;
    // Next needs a non-blank name and a chosen trigger on the name page, and an empty Check() from
    // the trigger on the details page.
    if (page == pgTaskName) canGo = !FName->text().trimmed().isEmpty() && FTriggers->currentItem();
    if (page == pgTriggerDetails) canGo = FTrigger->Trigger().Check().isEmpty();
    FNext->setEnabled(canGo);
}

void TNewTaskWizard::Back() {
    // From the last page the wizard goes back only once the saved task is undone; if Unschedule
    // fails, it stays on that page.
    if (PageIndex() == pgFinish && FScheduled && !Unschedule()) return;
    int page = PageIndex() - 1;
    // The details page was skipped for a trigger without details.
    if (page == pgTriggerDetails && ChosenKind() == TTaskTrigger::AtStartup) page = pgTaskName;
    // On the first page, page is -1 and nothing happens.
    if (page >= pgCustomData) ShowPage(page);
}

void TNewTaskWizard::Next() {
    const int page = PageIndex();
    // A page that refuses to be left has already shown why and set the focus.
    if (!LeavePage(page)) return;
    if (page == pgFinish) {
        // The task was written when this page was reached: the page says so.
        if (FScheduled || Finish()) accept();
        return;
    }
    int next = page + 1;
    // The panel takes the chosen kind before its page is shown. For AtStartup it is set too,
    // though its page is skipped.
    if (next == pgTriggerDetails) {
        if (ChosenKind() == TTaskTrigger::AtStartup) next = pgFinish;
        FTrigger->SetKind(ChosenKind());
    }
    // A failed save keeps the wizard on the current page; Finish has already shown the error.
    if (next == pgFinish && !Finish()) return;
    ShowPage(next);
}

bool TNewTaskWizard::LeavePage(int page) {
    switch (page) {
        case pgCustomData: {
            QString problem = ApplicationProblem(FApplication->text().trimmed());
            QWidget* focus = FApplication;
            const QString folder = FWorkDir->text().trimmed();
            // The working directory is checked only once the application is acceptable, and an
            // empty directory is allowed.
            if (problem.isEmpty() && !folder.isEmpty() && !QFileInfo(folder).isDir()) {
                problem = QStringLiteral("The working directory \"") + folder +
                          QStringLiteral("\" does not exist.");
                focus = FWorkDir;
            }
            if (problem.isEmpty()) {
                // Line breaks and other control characters a crontab line cannot hold.
                for (QLineEdit* edit : findChildren<QLineEdit*>())
                    if (FPages->widget(pgCustomData)->isAncestorOf(edit) &&
                        HasControlCharacter(edit->text())) {
                        problem = QStringLiteral(
                            "Please remove the line break or other control character from "
                            "this field.");
                        focus = edit;
                        break;
                    }
            }
            if (!problem.isEmpty()) {
                Messages().ShowError(problem, WizardCaption);
                focus->setFocus();
                return false;
            }
            return true;
        }
        case pgTaskName: {
            const QString name = FName->text().trimmed();
            if (HasControlCharacter(name)) {
                Messages().ShowError(
                    QStringLiteral("Please remove the line break or other control character "
                                   "from the task name."),
                    WizardCaption);
                FName->setFocus();
                return false;
            }
            // A task of that name is replaced only when the user agrees (and only when the last
            // page is reached). A crontab that cannot be read keeps the page.
            bool stay = true;
            // stay is true until Refresh has succeeded, so a crontab that cannot be read keeps the
            // user on this page. The earlier replacement is forgotten on every pass, so going back
            // and picking another name does not replace the old task.
            Guarded([&] {
                FScheduler.Refresh();
                FReplacing.clear();
                FReplaced.reset();
                stay = false;
                // A task found under this name is kept by name and as a copy: Finish saves over
                // its name, and Unschedule can put the copy back.
                if (const auto existing = FScheduler.Activate(name)) {
                    if (Messages().AskYesNo(
                            QStringLiteral("A task with the name %1 already exists.  Do you "
                                           "want to replace it?")
                                .arg(name),
                            WizardCaption)) {
                        FReplacing = existing->Name;
                        FReplaced = existing;
                    } else {
                        stay = true;
                    }
                }
            });
            if (stay) FName->setFocus();
            return !stay;
        }
        case pgTriggerDetails: {
            // Validate is the check made on leaving, while UpdateButtons uses the trigger's Check
            // to enable Next.
            const QString problem = FTrigger->Validate();
            if (problem.isEmpty()) return true;
            Messages().ShowError(problem, WizardCaption);
            return false;
        }
        default:
            return true;
    }
}

TTaskItem TNewTaskWizard::BuildTask() const {
    const QString name = FName->text().trimmed();
    TTaskItem task =
        TTaskScheduler::NewTask(name, FApplication->text().trimmed(), FParameters->text());
    task.WorkingDirectory = FWorkDir->text().trimmed();
    task.Creator = FCreator->text().trimmed();
    task.Comment = FComments->text().trimmed();
    TTaskTrigger trigger = FTrigger->Trigger();
    // The kind comes from the list on the name page, overriding whatever kind the panel's trigger
    // holds.
    trigger.Kind = ChosenKind();
    task.SetTrigger(trigger);
    return task;
}

bool TNewTaskWizard::Finish() {
    const TTaskItem task = BuildTask();
    try {
        // The second argument names the entry the task is saved under: the existing task's name
        // when replacing, otherwise the task's own name.
        FScheduler.Save(task, FReplacing.isEmpty() ? task.Name : FReplacing);
    } catch (const std::exception& e) {
        // Nothing was written: the crontab, and a task being replaced, stay as they were.
        Messages().ShowError(ExceptionMessage(e), WizardCaption);
        return false;
    }
    // The saved name is kept so Unschedule can find the entry again.
    FTaskName = task.Name;
    FScheduled = true;
    return true;
}

bool TNewTaskWizard::Unschedule() {
    try {
        // With a replaced task, its copy is saved back over the new entry; otherwise the new entry
        // is deleted.
        if (FReplaced)
            FScheduler.Save(*FReplaced, FTaskName);
        else
            FScheduler.Delete({FTaskName});
    } catch (const std::exception& e) {
        Messages().ShowError(ExceptionMessage(e), WizardCaption);
        return false;
    }
    // This is cleared only after success. On failure FScheduled stays true, and Back stays on the
    // last page.
    FScheduled = false;
    FTaskName.clear();
    return true;
}

void TNewTaskWizard::reject() {
    // Cancel on the last page: the task that page announced is taken out again.
    if (FScheduled) Unschedule();
    QDialog::reject();
}

bool TNewTaskWizard::Execute() {
    // True only when Next on the last page accepted the dialog, that is, with the task saved.
    return exec() == QDialog::Accepted;
}
