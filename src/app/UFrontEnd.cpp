#include "UFrontEnd.h"

#include "UApp.h"
#include "UCreateTableCommand.h"
#include "UDefinedValuesParser.h"
#include "UExceptionStat.h"
#include "UIterativeConverter.h"
#include "ULogonBatchFileCreator.h"
#include "USSHConnection.h"
#include "USessionManager.h"

void InstallFrontEnd(const TFrontEnd& frontEnd) {
    static bool formsRegistered = false;
    if (frontEnd.RegisterForms && !formsRegistered) {
        formsRegistered = true;
        frontEnd.RegisterForms();
    }
    TApp::GuiRunnerHook() = frontEnd.RunMainWindow;
    TIterativeConverter::ProcessMessagesHook() = frontEnd.ProcessMessages;
    TExceptionStat::ReportHook() = frontEnd.ReportException;
    TSessionManager::ConfirmHook() = frontEnd.Confirm;
    if (frontEnd.SaveSession) {
        auto save = frontEnd.SaveSession;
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
