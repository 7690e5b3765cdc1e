/*
 * Keeps a wizard's session, its pages and its session file in step, and tracks unsaved changes.
 * Every change check and save first copies the pages into the session through the form mapper. The
 * session is then written out as text and compared byte for byte with a baseline, which is taken
 * after each load and after each successful save.
 */
#include "ui/wizard/UConvertSessionSaveLoadAgent.h"

#include <QFile>
#include <QTemporaryDir>

#include "app/UApp.h"
#include "app/UConvertApp.h"
#include "app/USessionManager.h"
#include "base/UException.h"
#include "session/UConvertSession.h"
#include "ui/common/UErrorReport.h"
#include "ui/common/UMessageService.h"
#include "ui/wizard/frame/UConvertSessionFormMapper.h"

// Null without an application object, and also when that object is not a TConvertApp.
TSessionManager* TConvertSessionSaveLoadAgent::Manager() {
    if (!TApp::HasInstance()) return nullptr;
    auto* app = dynamic_cast<TConvertApp*>(TApp::Instance());
    return app ? app->SessionManager() : nullptr;
}

QByteArray TConvertSessionSaveLoadAgent::SessionText() const {
    // The session is written through a temporary folder, which is removed when dir goes out of
    // scope. A file that cannot be read back gives an empty array.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw Exception(QStringLiteral("Cannot make a temporary folder: ") + dir.errorString());
    const QString path = dir.filePath(QStringLiteral("session.ini"));
    FSession->WriteToFile(path);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TConvertSessionSaveLoadAgent::TakeBaseline() {
    FBaseline = SessionText();
    FHasBaseline = true;
}

bool TConvertSessionSaveLoadAgent::IsChanged() {
    FMapper->ViewsToModel();
    // Before any load or save, only a blank session counts as unchanged.
    if (!FHasBaseline) return !FSession->IsBlank();
    return SessionText() != FBaseline;
}

bool TConvertSessionSaveLoadAgent::Save(TSessionManager* manager) {
    TSessionManager::TSaveChoice choice;
    const bool saved = manager->SaveSession(FSession, &choice);
    if (!saved) return false;
    // The new baseline makes IsChanged false until the pages change again.
    TakeBaseline();
    if (choice.InDefaultFolder)
        Messages().Show(QStringLiteral("Session saved as \"") + choice.Path + u'"');
    return true;
}

bool TConvertSessionSaveLoadAgent::CloseQuery() {
    TSessionManager* manager = Manager();
    try {
        // Without a manager nothing can be saved, so closing is allowed.
        if (!manager || !IsChanged()) return true;
        if (!manager->AskSave(FSession)) return true;
        if (!FMapper->ValidateAll()) return false;
        FMapper->ViewsToModel();
        return Save(manager);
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
    return Save(manager);
}

QList<TConvertSession::TLoadProblem> TConvertSessionSaveLoadAgent::LoadFrom(const QString& path) {
    const QList<TConvertSession::TLoadProblem> problems = FSession->LoadTolerant(path);
    FMapper->ModelToViews();
    // The session as its pages show it is the session loaded; a part that could not be
    // shown (a table that is gone) keeps the name the file gives until it is chosen again.
    if (problems.isEmpty()) FMapper->ViewsToModel();
    TakeBaseline();
    return problems;
}
