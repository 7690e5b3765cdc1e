#include "UGuiHooks.h"

#include <QApplication>

#include "UApp.h"
#include "UCreateTableCommand.h"
#include "UCreateTableDlg.h"
#include "UDB2LogonForm.h"
#include "UDBObjectFactory.h"
#include "UDefinedValuesParser.h"
#include "UGuiResources.h"
#include "UIterativeConverter.h"
#include "UMainForm.h"
#include "UMessageService.h"
#include "UPostgresLogonForm.h"
#include "URttiUtil.h"
#include "USSHConnection.h"
#include "USessionManager.h"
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
    // The create-table dialog of every create-table command; it has no parent, as the
    // command owns it.
    TCreateTableCommand::DialogFactory() = [] { return new TCreateTableDlg(); };
    // A macro left in an SQL script is asked in a "Set Value" box.
    TDefinedValuesParser::DefaultAskValue() = [](const QString& caption, const QString& prompt,
                                                 QString& value) {
        return Messages().AskText(caption, prompt, value);
    };
    TSSHConnection::DefaultUnknownServerKey() = [](const QString&, const QString&, int,
                                                   const QString& question) {
        return Messages().AskOkCancel(question, QStringLiteral("SSH Server Key"));
    };
}
