#include "UGuiHooks.h"

#include <QApplication>

#include "UApp.h"
#include "UConvertSessionUIFactory.h"
#include "UDB2LogonForm.h"
#include "UDBObjectFactory.h"
#include "UGuiResources.h"
#include "UIterativeConverter.h"
#include "UMainForm.h"
#include "UMessageService.h"
#include "UPostgresLogonForm.h"
#include "URttiUtil.h"
#include "USSHConnection.h"
#include "USessionManager.h"
#include "USessionSaveDlg.h"
#include "USqliteLogonForm.h"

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

void InstallGuiHooks() {
    RegisterGuiClasses();
    // The row loop runs on the window thread: let the window repaint and see "Stop"
    // after every row.
    TIterativeConverter::ProcessMessagesHook() = [] { QCoreApplication::processEvents(); };
    TApp::GuiRunnerHook() = [] {
        QApplication::setWindowIcon(AppIcon());
        TMainForm form;
        form.show();
        QApplication::exec();
    };
    // The application's handler has logged the error already.
    TApp::ExceptionReportHook() = [](const QString& message) {
        Messages().ShowError(message, QStringLiteral("Error"));
    };
    TSessionManager::ConfirmHook() = [](const QString& question) {
        return Messages().AskYesNo(question);
    };
    TSessionManager::SaveDialogHook() = [](TTaskSession* session,
                                           TSessionManager::TSaveChoice& choice) {
        TSessionSaveDlg dialog(session, QApplication::activeWindow());
        return dialog.Execute(choice);
    };
    TSSHConnection::DefaultUnknownServerKey() = [](const QString&, const QString&, int,
                                                   const QString& question) {
        return Messages().AskOkCancel(question, QStringLiteral("SSH Server Key"));
    };
}
