/*
 * Copies the entries of a TFrontEnd into the static hooks of the core classes. Every call replaces
 * all hooks, and an empty entry clears the hook it feeds; only form registration is guarded to run
 * once per process.
 */
#include "app/UFrontEnd.h"

#include "app/UApp.h"
#include "app/ULogonBatchFileCreator.h"
#include "app/USessionManager.h"
#include "db/UCreateTableCommand.h"
#include "db/USSHConnection.h"
#include "diagnostics/UExceptionStat.h"
#include "formats/UDefinedValuesParser.h"

void InstallFrontEnd(const TFrontEnd& frontEnd) {
    // Stays true for the rest of the process, so a later install does not register the forms
    // again.
    static bool formsRegistered = false;
    if (frontEnd.RegisterForms && !formsRegistered) {
        formsRegistered = true;
        frontEnd.RegisterForms();
    }
    TApp::GuiRunnerHook() = frontEnd.RunMainWindow;
    TExceptionStat::ReportHook() = frontEnd.ReportException;
    TSessionManager::ConfirmHook() = frontEnd.Confirm;
    if (frontEnd.SaveSession) {
        auto save = frontEnd.SaveSession;
        // Adapts the three-argument dialog to the TSaveChoice form; the lambda holds its own copy
        // of the function, and InDefaultFolder is left for SaveSession to set.
        TSessionManager::SaveDialogHook() = [save](TTaskSession* session,
                                                   TSessionManager::TSaveChoice& choice) {
            return save(session, choice.Path, choice.MakeBatchFile);
        };
    } else {
        TSessionManager::SaveDialogHook() = nullptr;
    }
    TLogonBatchFileCreator::DialogHook() = frontEnd.CreateBatchFile;
    TDefinedValuesParser::DefaultAskValue() = frontEnd.AskValue;
    TSSHConnection::DefaultUnknownServerKey() = frontEnd.AcceptServerKey;
    TCreateTableCommand::DialogFactory() = frontEnd.CreateTableDialog;
    TLogonBatchFileCreator::ScheduleHook() = frontEnd.ScheduleTask;
    TUpdateCheck::NoticeHook() = frontEnd.ShowUpdateNotice;
}
