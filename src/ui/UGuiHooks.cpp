#include "UGuiHooks.h"

#include <QApplication>

#include "U1ItemDestSetController.h"
#include "UConvertSessionUIFactory.h"
#include "UCreateTableDlg.h"
#include "UDB2LogonForm.h"
#include "UDBObjectFactory.h"
#include "UFrontEnd.h"
#include "UGlobals.h"
#include "UGuiResources.h"
#include "ULogonBatchFileCreateDlg.h"
#include "UMainForm.h"
#include "UMessageService.h"
#include "UNewTaskWizard.h"
#include "UNotifyUpdateDlg.h"
#include "UPostgresLogonForm.h"
#include "URttiUtil.h"
#include "USessionManager.h"
#include "USessionSaveDlg.h"
#include "USqlForm.h"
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
    RegisterWizardClasses();
}

void InstallGuiHooks(const QString& startFile) {
    TFrontEnd frontEnd;
    frontEnd.RegisterForms = RegisterGuiClasses;
    frontEnd.RunMainWindow = [startFile] {
        QApplication::setWindowIcon(AppIcon());
        TMainForm form;
        form.SetStartFile(startFile);
        form.show();
        QApplication::exec();
    };
    // The row loop runs on the window thread: let the window repaint and see "Stop"
    // after every row.
    frontEnd.ProcessMessages = [] { QCoreApplication::processEvents(); };
    // The application's handler has logged the error already.
    frontEnd.ReportException = [](const QString& message) { Messages().ShowException(message); };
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
    frontEnd.ShowUpdateNotice = [](const TUpdateCheck::TAnswer& answer) {
        TNotifyUpdateDlg::ShowAnswer(answer);
    };
    InstallFrontEnd(frontEnd);
}
