// The windows of scheduled tasks, the exception report and the update check as a user
// first sees them (no crontab is read): nothing cut, and a picture of each page under the
// build folder to look at.
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "tests/ui/UiTestSupport.h"
#include "ui/diagnostics/UExceptionReportDlg.h"
#include "ui/diagnostics/UNotifyUpdateDlg.h"
#include "ui/tasks/UNewTaskWizard.h"
#include "ui/tasks/UPropsDlg.h"
#include "ui/tasks/UTaskSchedulerForm.h"

namespace {

class TaskDialogsLayoutTest : public TUiTest {
protected:
    // The wizard reads the crontab to find a task of the same name: an empty one here.
    void SetUp() override {
        TUiTest::SetUp();
        TTaskScheduler::CrontabProgram() = QStringLiteral("true");
    }
    void TearDown() override {
        TTaskScheduler::CrontabProgram() = QStringLiteral("crontab");
        TUiTest::TearDown();
    }
};

void Look(QDialog* dialog, const QString& name) {
    dialog->show();
    QTest::qWait(20);
    SCOPED_TRACE(name.toStdString());
    ExpectNothingCut(dialog);
    SaveWindowPicture(dialog, QStringLiteral("dialog-") + name);
}

TEST_F(TaskDialogsLayoutTest, EveryWindowShowsItsCaptionsWhole) {
    TTaskItem task = TTaskScheduler::NewTask(QStringLiteral("Nightly orders"),
                                             QStringLiteral("/srv/jobs/orders.sh"));
    TUpdateCheck::TAnswer newer{QStringLiteral("2.0"), QStringLiteral("2.1"), true, false, {}};
    TUpdateCheck::TAnswer latest{QStringLiteral("2.0"), QStringLiteral("2.0"), false, true, {}};
    const std::pair<const char*, std::function<QDialog*()>> dialogs[] = {
        {"task-scheduler", [] { return new TTaskSchedulerForm(); }},
        {"task-properties", [&] { return new TPropsDlg(task); }},
        {"exception-report",
         [] {
             return new TExceptionReportDlg(
                 QStringLiteral("[unixODBC][Driver Manager]Data source name not found"), false);
         }},
        {"update-available", [&] { return new TNotifyUpdateDlg(newer); }},
        {"update-latest", [&] { return new TNotifyUpdateDlg(latest); }},
    };
    for (const auto& [name, make] : dialogs) {
        std::unique_ptr<QDialog> dialog(make());
        Look(dialog.get(), QLatin1String(name));
    }
    // The wizard's pages, and the details of each kind of trigger.
    TNewTaskWizard wizard(QStringLiteral("/bin/true"));
    Look(&wizard, QStringLiteral("task-wizard-custom-data"));
    Click(&wizard, "btnNext");
    Look(&wizard, QStringLiteral("task-wizard-task-name"));
    auto* kinds = Find<QListWidget>(&wizard, "lstTriggers");
    for (int row : {0, 2}) {
        if (wizard.PageIndex() == 2) Click(&wizard, "btnBack");
        kinds->setCurrentRow(row);
        Click(&wizard, "btnNext");
        ASSERT_EQ(wizard.PageIndex(), 2);
        Look(&wizard, QStringLiteral("task-wizard-details-") + kinds->item(row)->text().toLower());
    }
    Click(&wizard, "btnNext");
    Look(&wizard, QStringLiteral("task-wizard-finish"));
}

}  // namespace
