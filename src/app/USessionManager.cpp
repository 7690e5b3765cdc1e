/*
 * Drives saving of a session through two hooks a front end installs, the Yes/No question and the
 * save dialog, and after a confirmed save opens the batch file creator's dialog for the new file.
 * CheckSessionFileName is the static check applied to a typed name before the dialog confirms.
 */
#include "app/USessionManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/ULogonBatchFileCreator.h"
#include "base/UAppFolders.h"
#include "base/UFileWrite.h"
#include "base/UStrUtils.h"
#include "base/UTextFileUtils.h"
#include "session/UConvertSession.h"

std::function<bool(const QString&)>& TSessionManager::ConfirmHook() {
    static std::function<bool(const QString&)> hook;
    return hook;
}

std::function<bool(TTaskSession*, TSessionManager::TSaveChoice&)>&
TSessionManager::SaveDialogHook() {
    static std::function<bool(TTaskSession*, TSaveChoice&)> hook;
    return hook;
}

bool TSessionManager::ConfirmSave(TTaskSession* session) {
    // Null, blank or unchanged sessions answer false without asking.
    if (!session || session->IsBlank() || !session->IsModified()) return false;
    return AskSave(session);
}

bool TSessionManager::AskSave(TTaskSession* session) {
    if (!session || !ConfirmHook()) return false;
    return ConfirmHook()(QStringLiteral("Save changed session now?") + CRLF + session->GetTitle());
}

bool TSessionManager::SaveSession(TTaskSession* session, TSaveChoice* made) {
    TSaveChoice choice;
    // The dialog starts from the session's current file name; session must not be null here.
    choice.Path = session->FileName;
    const bool confirmed = SaveDialogHook() && SaveDialogHook()(session, choice);
    if (confirmed)
        choice.InDefaultFolder =
            QFileInfo(choice.Path).absolutePath() + u'/' == GetDocumentsTavrineFolder();
    if (made) *made = confirmed ? choice : TSaveChoice();
    if (confirmed) {
        session->Save(choice.Path);
        if (choice.MakeBatchFile && QFileInfo::exists(choice.Path) && FBatchFileCreator)
            FBatchFileCreator->ShowDialogFor(choice.Path);
    }
    // After a cancel Path still holds the old file name, so a session saved earlier answers true.
    return !choice.Path.isEmpty() && QFileInfo::exists(choice.Path);
}

QString TSessionManager::CheckSessionFileName(const QString& name, const QString& defaultExt,
                                              QString* error, const QString& logFile) {
    // 1.
    QString path = name.trimmed();
    if (path.isEmpty()) {
        if (error) *error = QStringLiteral("Please choose/enter Sessoin file.");
        return QString();
    }
    // 2.
    if (!path.contains(u'/')) {
        // For example "my run" with defaultExt "ldr" becomes the documents folder's "my_run", then
        // "my_run.ldr" in step 3; defaultExt is given without its dot.
        path.replace(u' ', u'_');
        path = GetDocumentsTavrineFolder() + path;
    }
    // 3.
    if (QFileInfo(path).suffix().isEmpty()) path += u'.' + defaultExt;
    // 4.
    if (SameFilePath(path, logFile)) {
        if (error)
            *error = QStringLiteral("The session file can not be the log file \"") + path +
                     QStringLiteral("\", please select another file.");
        return QString();
    }
    // 5. The trial file goes again: a first save must not keep it as a backup.
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        // Opening for writing creates the file, so it is removed on failure too.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !WriteFully(file, "\r\n")) {
            if (error)
                *error = QStringLiteral("Can not create Session file \"") + path +
                         QStringLiteral("\": ") + FileWriteError(file) +
                         QStringLiteral(", please select another file.");
            file.remove();
            return QString();
        }
        file.close();
        file.remove();
    }
    return path;
}
