#include "ui/mainwindow/UGuiHooks.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

#include "app/UFrontEnd.h"
#include "app/USessionManager.h"
#include "base/UGlobals.h"
#include "base/URttiUtil.h"
#include "db/UDBObjectFactory.h"
#include "ui/common/UBackgroundJob.h"
#include "ui/common/UGuiResources.h"
#include "ui/common/UMessageService.h"
#include "ui/createtable/UCreateTableDlg.h"
#include "ui/diagnostics/UExceptionReportDlg.h"
#include "ui/diagnostics/UNotifyUpdateDlg.h"
#include "ui/logon/UDB2LogonForm.h"
#include "ui/logon/UPostgresLogonForm.h"
#include "ui/logon/USqliteLogonForm.h"
#include "ui/mainwindow/UMainForm.h"
#include "ui/query/USqlForm.h"
#include "ui/tasks/ULogonBatchFileCreateDlg.h"
#include "ui/tasks/UNewTaskWizard.h"
#include "ui/tasks/UTaskSchedulerForm.h"
#include "ui/wizard/UConvertSessionUIFactory.h"
#include "ui/wizard/USessionSaveDlg.h"
#include "ui/wizard/destination/U1ItemDestSetController.h"

namespace {
template <class TForm>
void RegisterLogonForm(const char* kind) {
    TRttiUtil::RegisterComponentCreator(
        TDBObjectFactory::QualifiedClassName(QLatin1String(kind), QStringLiteral("LogonForm")),
        [](QObject* owner) { return new TForm(qobject_cast<QWidget*>(owner)); });
}
// The update notice never opens while work runs (an import's transaction open, a query on
// the server): it waits until the last has ended.
void ShowNoticeWhenIdle(const TUpdateCheck::TAnswer& answer) {
    if (!TBackgroundJob::AnyRunning()) {
        TNotifyUpdateDlg::ShowAnswer(answer);
        return;
    }
    auto* wait = new QObject(TBackgroundJob::Notifier());
    QObject::connect(TBackgroundJob::Notifier(), &TBackgroundJobNotifier::AllEnded, wait,
                     [wait, answer] {
                         wait->deleteLater();
                         // After the work's own end has been shown.
                         QTimer::singleShot(0, [answer] { ShowNoticeWhenIdle(answer); });
                     });
}
}  // namespace

void RegisterGuiClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterLogonForm<TDB2LogonForm>("DB2");
    RegisterLogonForm<TPostgresLogonForm>("Postgres");
    RegisterLogonForm<TSqliteLogonForm>("Sqlite");
    RegisterWizardClasses();
}

void InstallGuiHooks(const QString& startFile) {
    SetExceptionReportShower(&TExceptionReportDlg::ShowReport);
    TFrontEnd frontEnd;
    frontEnd.RegisterForms = RegisterGuiClasses;
    frontEnd.RunMainWindow = [startFile] {
        QApplication::setWindowIcon(AppIcon());
        TMainForm form;
        form.SetStartFile(startFile);
        form.show();
        QApplication::exec();
    };
    // The application's handler has logged the error already. A run on a thread of its own
    // reports on the window's thread.
    frontEnd.ReportException = [](const QString& message) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() != app->thread()) {
            QMetaObject::invokeMethod(
                app, [message] { Messages().ShowException(message); }, Qt::QueuedConnection);
            return;
        }
        Messages().ShowException(message);
    };
    frontEnd.Confirm = [](const QString& question) { return Messages().AskYesNo(question); };
    // The create-table dialog of every create-table command; it has no parent, as the
    // command owns it.
    frontEnd.CreateTableDialog = [] { return new TCreateTableDlg(); };
    // A macro left in an SQL script is asked in a "Set Value" box.
    frontEnd.AskValue = [](const QString& caption, const QString& prompt, QString& value) {
        return Messages().AskText(caption, prompt, value);
    };
    frontEnd.SaveSession = [](TTaskSession* session, QString& path, bool& makeBatchFile) {
        TSessionManager::TSaveChoice choice;
        choice.Path = path;
        TSessionSaveDlg dialog(session, QApplication::activeWindow());
        if (!dialog.Execute(choice)) return false;
        path = choice.Path;
        makeBatchFile = choice.MakeBatchFile;
        return true;
    };
    // "Create Batch File", and "Save && Make Batch File" for the saved session.
    frontEnd.CreateBatchFile = [](TLogonBatchFileCreator* creator, const QString& sessionFile) {
        TLogonBatchFileCreateDlg dialog(creator, QApplication::activeWindow());
        dialog.ProposeFor(sessionFile);
        dialog.exec();
    };
    // "View" of the execution page: the table's rows in a modal query window that runs at
    // once.
    T1ItemDestSetController::QueryWindowHook() = [](const QString&, const QString& sql) {
        if (TDBObjectFactory* factory = Globals().DestDBObjectFactory)
            TSqlForm::ShowModal(factory, sql, QApplication::activeWindow());
    };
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
    frontEnd.ShowUpdateNotice = ShowNoticeWhenIdle;
    InstallFrontEnd(frontEnd);
}
