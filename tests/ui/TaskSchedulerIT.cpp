// The task scheduler windows offscreen, against the crontab of the cron fixture's test
// user: "Create && Schedule Task" through the core ends with the entry in the crontab; the
// task list shows, runs, edits and deletes tasks (two after one question); the wizard
// checks its pages, asks before replacing, and leaves nothing behind when cancelled or when
// the crontab cannot be written.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

#include "app/UApp.h"
#include "app/UConvertApp.h"
#include "app/ULogonBatchFileCreator.h"
#include "app/UTavrine2.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/mainwindow/UMainForm.h"
#include "ui/tasks/UNewTaskWizard.h"
#include "ui/tasks/UTaskSchedulerForm.h"

namespace {

const QByteArray Foreign = "# the user's own\n0 4 * * 0 /usr/bin/true 'weekly 100\\% sure'\n";

TTaskTrigger Daily(int hour, int minute) {
    TTaskTrigger trigger;
    trigger.StartTime = QTime(hour, minute);
    return trigger;
}

// The rows of the task list: the texts of each row's columns.
QList<QStringList> Rows(QTreeWidget* list) {
    QList<QStringList> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList row;
        for (int c = 0; c < list->columnCount(); ++c) row << list->topLevelItem(i)->text(c);
        rows << row;
    }
    return rows;
}

void Select(QTreeWidget* list, const QStringList& names) {
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (names.contains(list->topLevelItem(i)->text(0)))
            list->topLevelItem(i)->setSelected(true);
}

class TaskSchedulerCrontabIT : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        if (CronTestUser().isEmpty())
            GTEST_SKIP() << "no test user's crontab (the fixture needs root)";
        TTaskScheduler::DefaultUser() = CronTestUser();
        InstallCronTestCrontab(Foreign);
    }
    void TearDown() override {
        TTaskScheduler::CrontabProgram() = QStringLiteral("crontab");
        TTaskScheduler::DefaultUser().clear();
        TUiTest::TearDown();
    }

    // An executable script in the test folder; run, it writes "<name>.ran" beside itself.
    QString Script(const QString& name) {
        const QString path =
            Dir.Write(name + QStringLiteral(".sh"), "#!/bin/sh\ntouch \"$0.ran\"\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    TTaskItem Saved(const QString& name, const TTaskTrigger& trigger, bool enabled = true) {
        TTaskItem task = TTaskScheduler::NewTask(name, Script(name));
        task.SetTrigger(trigger);
        task.Enabled = enabled;
        TTaskScheduler().Save(task);
        return task;
    }

    TTestDir Dir;
};

}  // namespace

// The batch file is written, the wizard opens with it as the application, its task is
// written at Finish, and the task list shows it.
TEST_F(TaskSchedulerCrontabIT, CreateAndScheduleEndsWithTheEntryInTheCrontab) {
    const QString folder = Dir.Path() + QStringLiteral("/my jobs 100%");
    QDir().mkpath(folder);
    const QString session = folder + QStringLiteral("/daily.ldr");
    WriteFileBytes(session, "[Load]\r\nConvertType=TxtToTable\r\n");
    const QString batch = TLogonBatchFileCreator::ProposedBatchFile(session);

    TModalAnswers answers;
    answers.Then(QStringLiteral("NewTaskWizard"), [&](QDialog* wizard) {
        EXPECT_EQ(wizard->windowTitle(), "Scheduled task wizard");
        EXPECT_EQ(Find<QLineEdit>(wizard, "edtApplication")->text(), batch);
        EXPECT_EQ(Find<QLineEdit>(wizard, "edtWorkDir")->text(), folder);
        EXPECT_EQ(Find<QLineEdit>(wizard, "edtCreator")->text(), TTaskScheduler::CurrentUserName());
        TypeInto(wizard, "edtComments", "Orders of the shop");
        SaveWindowPicture(wizard, "task-wizard-1-custom-data");
        Click(wizard, "btnNext");
        EXPECT_EQ(Find<QLineEdit>(wizard, "edtTaskName")->text(), "daily");
        auto* kinds = Find<QListWidget>(wizard, "lstTriggers");
        QStringList offered;
        for (int i = 0; i < kinds->count(); ++i) offered << kinds->item(i)->text();
        EXPECT_EQ(offered, (QStringList{"Daily", "Weekly", "Monthly", "Wen my computer starts"}));
        TypeInto(wizard, "edtTaskName", "Daily import");
        kinds->setCurrentRow(1);
        Click(wizard, "btnNext");
        // Weekly without a weekday: Next stays disabled.
        for (const char* day : {"chkSunday", "chkMonday", "chkTuesday", "chkWednesday",
                                "chkThursday", "chkFriday", "chkSaturday"})
            Find<QCheckBox>(wizard, day)->setChecked(false);
        EXPECT_FALSE(Find<QPushButton>(wizard, "btnNext")->isEnabled());
        Find<QCheckBox>(wizard, "chkMonday")->setChecked(true);
        Find<QCheckBox>(wizard, "chkFriday")->setChecked(true);
        Find<QTimeEdit>(wizard, "edtStartTime")->setTime(QTime(6, 15));
        EXPECT_TRUE(Find<QPushButton>(wizard, "btnNext")->isEnabled());
        SaveWindowPicture(wizard, "task-wizard-3-trigger-details");
        Click(wizard, "btnNext");
        EXPECT_EQ(Find<QPushButton>(wizard, "btnNext")->text(), "&Finish");
        EXPECT_EQ(Find<QLabel>(wizard, "lblTaskName")->text(), "Daily import");
        EXPECT_EQ(Find<QLabel>(wizard, "lblSchedule")->text(),
                  "At 06:15 every Mon, Fri of every week");
        SaveWindowPicture(wizard, "task-wizard-4-finish");
        Click(wizard, "btnNext");
    });
    answers.Then(QStringLiteral("TaskSchedulerForm"), [&](QDialog* form) {
        const QList<QStringList> rows = Rows(Find<QTreeWidget>(form, "lvTasks"));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][0], "Daily import");
        EXPECT_EQ(rows[0][1], "At 06:15 every Mon, Fri of every week");
        EXPECT_NE(rows[0][2], "Never");
        EXPECT_EQ(rows[0][3], "Never");
        EXPECT_EQ(rows[0][4], "Has not run");
        EXPECT_EQ(rows[0][5], TTaskScheduler::CurrentUserName());
        Click(form, "btnClose");
    });
    TLogonBatchFileCreator creator;
    QString error;
    EXPECT_TRUE(creator.MakeAndScheduleBatchFile(
        session, TLogonBatchFileCreator::ProposedLogFile(session), batch, &error))
        << error.toStdString();
    ASSERT_TRUE(answers.WaitUntilAnswered());

    const QByteArray crontab = CronTestCrontab();
    EXPECT_TRUE(crontab.startsWith(Foreign)) << crontab.constData();
    EXPECT_EQ(crontab.count("# Tavrine2 task: "), 1);
    EXPECT_TRUE(crontab.contains("# Tavrine2 task: name=\"Daily import\" creator=\"" +
                                 TTaskScheduler::CurrentUserName().toUtf8() +
                                 "\" comment=\"Orders of the shop\"\n15 6 * * 1,5 "))
        << crontab.constData();
    EXPECT_TRUE(crontab.contains("cd '" + folder.toUtf8().replace("%", "'\\%'") + "' && "))
        << crontab.constData();

    // A batch file that fails validation schedules nothing.
    EXPECT_FALSE(creator.MakeAndScheduleBatchFile(session, QString(), batch, &error));
    EXPECT_EQ(error, "Please enter log file name.");
}

// The list with its commands: the state of the commands by selection, Run, Properties
// (a changed schedule written in place), Delete of two after one question, and run times
// that are unset shown as "Never".
TEST_F(TaskSchedulerCrontabIT, ListRunsEditsAndDeletes) {
    Saved("alpha", Daily(2, 30));
    TTaskTrigger weekly = Daily(8, 0);
    weekly.Kind = TTaskTrigger::Weekly;
    weekly.Weekdays = 2;
    Saved("beta", weekly);
    Saved("gamma", Daily(23, 0), false);

    TTaskSchedulerForm form;
    form.RefreshList();
    form.show();
    auto* list = Find<QTreeWidget>(&form, "lvTasks");
    EXPECT_EQ(Find<QLabel>(&form, "lblHeader")->text(),
              " Scheduled tasks on " + TTaskScheduler::TargetComputer());
    QList<QStringList> rows = Rows(list);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2], (QStringList{"gamma", "At 23:00 every day", "Never", "Never", "Disabled",
                                    TTaskScheduler::CurrentUserName()}));
    EXPECT_EQ(rows[1][1], "At 08:00 every Mon of every week");
    auto enabled = [&](const char* action) { return Find<QAction>(&form, action)->isEnabled(); };
    EXPECT_FALSE(enabled("actRun") || enabled("actDelete") || enabled("actProperties"));
    EXPECT_EQ(form.ContextActions(), (QList<QAction*>{Find<QAction>(&form, "actNewTask"),
                                                      Find<QAction>(&form, "actRefresh")}));
    Select(list, {"alpha", "beta"});
    EXPECT_TRUE(enabled("actRun") && enabled("actDelete"));
    EXPECT_FALSE(enabled("actProperties"));
    SaveWindowPicture(&form, "task-scheduler-list");

    // Run: the command starts now.
    Select(list, {"alpha"});
    EXPECT_TRUE(enabled("actProperties"));
    Find<QAction>(&form, "actRun")->trigger();
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(Dir.File("alpha.sh.ran")) && clock.elapsed() < 10000) QTest::qWait(50);
    EXPECT_TRUE(QFile::exists(Dir.File("alpha.sh.ran")));

    // Properties of beta, by double click: monthly on the 15th, and a comment.
    Select(list, {"beta"});
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("PropsDlg"), [](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "beta");
            EXPECT_EQ(Find<QLabel>(dialog, "lblLastRunTime")->text(), "Never");
            auto* kind = Find<QComboBox>(dialog, "cbbScheduleKind");
            EXPECT_EQ(kind->currentText(), "Weekly");
            kind->setCurrentIndex(kind->findText("Monthly"));
            Find<QCheckBox>(dialog, "chkDay1")->setChecked(false);
            Find<QCheckBox>(dialog, "chkDay15")->setChecked(true);
            TypeInto(dialog, "edtComments", "mid-month");
            Find<QTabWidget>(dialog, "pcProps")->setCurrentIndex(1);
            SaveWindowPicture(dialog, "task-properties-schedule");
            Click(dialog, "btnOK");
        });
        Q_EMIT list->itemDoubleClicked(list->topLevelItem(1), 0);
        ASSERT_TRUE(answers.WaitUntilAnswered());
    }
    rows = Rows(list);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1][0], "beta");
    EXPECT_EQ(rows[1][1], "At 08:00 on day 15 of every month");
    EXPECT_TRUE(CronTestCrontab().contains("comment=\"mid-month\"\n0 8 15 * * "));
    // The run of alpha shows as its last run.
    EXPECT_NE(rows[0][3], "Never");
    EXPECT_EQ(rows[0][4], "Ready");

    // Delete two: one question, both gone, beta and the user's own lines stay.
    Select(list, {"alpha", "gamma"});
    Messages->Clear();
    Messages->Answers.push_back(true);
    Find<QAction>(&form, "actDelete")->trigger();
    ASSERT_EQ(Messages->Entries.size(), 1);
    EXPECT_EQ(Messages->Entries[0].Kind, "yesno");
    EXPECT_EQ(Messages->Entries[0].Text, "Are you sure you want to delete the selected task(s)?");
    rows = Rows(list);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], "beta");
    const QByteArray crontab = CronTestCrontab();
    EXPECT_TRUE(crontab.startsWith(Foreign));
    EXPECT_EQ(crontab.count("# Tavrine2 task: "), 1);

    // "No" deletes nothing.
    Select(list, {"beta"});
    Messages->Answers.push_back(false);
    Find<QAction>(&form, "actDelete")->trigger();
    EXPECT_EQ(CronTestCrontab(), crontab);
}

// The wizard refuses what cron cannot run and asks before replacing a task of the same
// name. Its last page says the task has been scheduled, and it has: the crontab holds it.
// Back or Cancel from there leave the crontab as it was (the replaced task back in its
// place), and so does a crontab that cannot be written, which keeps the page before.
TEST_F(TaskSchedulerCrontabIT, WizardChecksAndLeavesNothingBehind) {
    Saved("existing", Daily(1, 0));
    const QByteArray before = CronTestCrontab();
    const QString script = Script("other");

    auto walk = [&](TNewTaskWizard& wizard) {
        wizard.show();
        TypeInto(&wizard, "edtApplication", "other.sh");
        Click(&wizard, "btnNext");
        EXPECT_EQ(wizard.PageIndex(), 0);
        EXPECT_TRUE(Messages->Last().startsWith("Please enter the full path of the application"))
            << Messages->Last().toStdString();
        TypeInto(&wizard, "edtApplication", script);
        Click(&wizard, "btnNext");
        ASSERT_EQ(wizard.PageIndex(), 1);
        TypeInto(&wizard, "edtTaskName", "EXISTING");
        Messages->Answers.push_back(false);
        Click(&wizard, "btnNext");
        EXPECT_EQ(Messages->Last(),
                  "A task with the name EXISTING already exists.  Do you want to replace it?");
        EXPECT_EQ(wizard.PageIndex(), 1);
        Messages->Answers.push_back(true);
        Click(&wizard, "btnNext");
        ASSERT_EQ(wizard.PageIndex(), 2);
    };
    auto scheduled = [] {
        const QByteArray crontab = CronTestCrontab();
        return crontab.contains("name=\"EXISTING\"") && crontab.contains("other.sh");
    };

    {
        TNewTaskWizard wizard(script);
        walk(wizard);
        Click(&wizard, "btnNext");
        ASSERT_EQ(wizard.PageIndex(), 3);
        EXPECT_TRUE(scheduled()) << CronTestCrontab().constData();
        Click(&wizard, "btnBack");
        EXPECT_EQ(wizard.PageIndex(), 2);
        EXPECT_EQ(CronTestCrontab(), before);
        Click(&wizard, "btnNext");
        EXPECT_TRUE(scheduled()) << CronTestCrontab().constData();
        QTest::keyClick(&wizard, Qt::Key_Escape);
        EXPECT_EQ(wizard.result(), QDialog::Rejected);
    }
    EXPECT_EQ(CronTestCrontab(), before);

    // A crontab program that refuses to install: Finish tells why and stays.
    const QString refusing = Dir.Write(QStringLiteral("refusing-crontab"),
                                       "#!/bin/sh\n"
                                       "for a in \"$@\"; do last=$a; done\n"
                                       "if [ \"$last\" = -l ]; then exec crontab \"$@\"; fi\n"
                                       "echo 'crontab: cannot install' >&2\n"
                                       "exit 1\n");
    QFile::setPermissions(refusing, QFile::ReadOwner | QFile::ExeOwner);
    {
        TNewTaskWizard wizard(script);
        walk(wizard);
        TTaskScheduler::CrontabProgram() = refusing;
        Click(&wizard, "btnNext");
        TTaskScheduler::CrontabProgram() = QStringLiteral("crontab");
        EXPECT_EQ(Messages->Last(), "Cannot write the crontab: crontab: cannot install");
        EXPECT_TRUE(wizard.isVisible());
        EXPECT_EQ(wizard.PageIndex(), 2);
        EXPECT_EQ(CronTestCrontab(), before);
        // Now it can: the task replaces the old one in its place, and Finish keeps it.
        Click(&wizard, "btnNext");
        EXPECT_EQ(wizard.PageIndex(), 3);
        Click(&wizard, "btnNext");
        EXPECT_EQ(wizard.result(), QDialog::Accepted);
        EXPECT_EQ(wizard.TaskName(), "EXISTING");
    }
    const QByteArray after = CronTestCrontab();
    EXPECT_EQ(after.count("# Tavrine2 task: "), 1);
    EXPECT_TRUE(after.contains("name=\"EXISTING\"")) << after.constData();
    EXPECT_TRUE(after.contains("other.sh")) << after.constData();

    // "Wen my computer starts" has no details page; Back skips it too.
    {
        TNewTaskWizard wizard(script);
        wizard.show();
        Click(&wizard, "btnNext");
        TypeInto(&wizard, "edtTaskName", "at start");
        Find<QListWidget>(&wizard, "lstTriggers")->setCurrentRow(3);
        Click(&wizard, "btnNext");
        EXPECT_EQ(wizard.PageIndex(), 3);
        EXPECT_EQ(Find<QLabel>(&wizard, "lblSchedule")->text(), "At system start");
        Click(&wizard, "btnBack");
        EXPECT_EQ(wizard.PageIndex(), 1);
        EXPECT_FALSE(CronTestCrontab().contains("name=\"at start\""));
    }
}

// "Scheduled Tasks" of the main window opens the list.
TEST_F(TaskSchedulerCrontabIT, MainWindowOpensTheList) {
    Saved("alpha", Daily(2, 30));
    App();
    TMainForm form;
    TModalAnswers answers;
    answers.Then(QStringLiteral("TaskSchedulerForm"), [](QDialog* dialog) {
        EXPECT_EQ(Rows(Find<QTreeWidget>(dialog, "lvTasks")).size(), 1);
        Click(dialog, "btnClose");
    });
    Find<QAction>(&form, "actScheduledTasks")->trigger();
    ASSERT_TRUE(answers.WaitUntilAnswered());
}
