#include "ui/wizard/UConvertSessionSaveLoadAgent.h"

#include "app/UApp.h"
#include "app/UConvertApp.h"
#include "app/USessionManager.h"
#include "session/UConvertSession.h"
#include "ui/common/UErrorReport.h"
#include "ui/wizard/frame/UConvertSessionFormMapper.h"

TSessionManager* TConvertSessionSaveLoadAgent::Manager() {
    if (!TApp::HasInstance()) return nullptr;
    auto* app = dynamic_cast<TConvertApp*>(TApp::Instance());
    return app ? app->SessionManager() : nullptr;
}

bool TConvertSessionSaveLoadAgent::CloseQuery() {
    TSessionManager* manager = Manager();
    try {
        FMapper->ViewsToModel();
        if (!manager || !manager->ConfirmSave(FSession)) return true;
        if (!FMapper->ValidateAll()) return false;
        manager->SaveSession(FSession);
        return true;
    } catch (const std::exception& e) {
        // Closing now would lose the session: the user sees why and may try again.
        ReportException(e);
        return false;
    }
}

bool TConvertSessionSaveLoadAgent::SaveNow() {
    TSessionManager* manager = Manager();
    if (!manager || !FMapper->ValidateAll()) return false;
    FMapper->ViewsToModel();
    return manager->SaveSession(FSession);
}

void TConvertSessionSaveLoadAgent::LoadFrom(const QString& path) {
    FSession->Load(path);
    FMapper->ModelToViews();
}
