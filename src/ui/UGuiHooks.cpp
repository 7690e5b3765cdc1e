#include "UGuiHooks.h"

#include <QApplication>

#include "UDB2LogonForm.h"
#include "UDBObjectFactory.h"
#include "UFrontEnd.h"
#include "UGuiResources.h"
#include "UMainForm.h"
#include "UMessageService.h"
#include "UNewTaskWizard.h"
#include "UNotifyUpdateDlg.h"
#include "UPostgresLogonForm.h"
#include "URttiUtil.h"
#include "USqliteLogonForm.h"
#include "UTaskSchedulerForm.h"

namespace {
template <class TForm>
void RegisterLogonForm(const char* kind) {
    TRttiUtil::RegisterComponentCreator(
        TDBObjectFactory::QualifiedClassName(QLatin1String(kind), QStringLiteral("LogonForm")),
        [](QObject* owner) { return new TForm(qobject_cast<QWidget*>(owner)); });
}
}  // namespace

void RegisterGuiClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterLogonForm<TDB2LogonForm>("DB2");
    RegisterLogonForm<TPostgresLogonForm>("Postgres");
    RegisterLogonForm<TSqliteLogonForm>("Sqlite");
}

void InstallGuiHooks() {
    TFrontEnd frontEnd;
    frontEnd.RegisterForms = RegisterGuiClasses;
    frontEnd.RunMainWindow = [] {
        QApplication::setWindowIcon(AppIcon());
        TMainForm form;
        form.show();
        QApplication::exec();
    };
    // The row loop runs on the window thread: let the window repaint and see "Stop"
    // after every row.
    frontEnd.ProcessMessages = [] { QCoreApplication::processEvents(); };
    // The application's handler has logged the error already.
    frontEnd.ReportException = [](const QString& message) { Messages().ShowException(message); };
    frontEnd.Confirm = [](const QString& question) { return Messages().AskYesNo(question); };
    frontEnd.AcceptServerKey = [](const QString&, const QString&, int, const QString& question) {
        return Messages().AskOkCancel(question, QStringLiteral("SSH Server Key"));
    };
    // "Create && Schedule Task": the wizard for the batch file, then the task list.
    frontEnd.ScheduleTask = [](const QString& application) {
        QWidget* parent = QApplication::activeModalWidget();
        if (!parent) parent = QApplication::activeWindow();
        TNewTaskWizard wizard(application, parent);
        const bool created = wizard.Execute();
        TTaskSchedulerForm list(parent);
        list.Execute();
        return created;
    };
    frontEnd.ShowUpdateNotice = [](const TUpdateCheck::TAnswer& answer) {
        TNotifyUpdateDlg::ShowAnswer(answer);
    };
    InstallFrontEnd(frontEnd);
}
