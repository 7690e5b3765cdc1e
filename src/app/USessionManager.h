#pragma once

#include <QString>
#include <functional>

#include "base/UObject.h"

class TLogonBatchFileCreator;
class TTaskSession;

// Saving sessions in the interactive tool: the confirmation before a changed session is
// closed, the save dialog, and the batch file made right after saving. The questions and
// the dialog are installed by the GUI library; the checks of a chosen file name are here.
class TSessionManager : public TObject {
public:
    // Not owned.
    void SetBatchFileCreator(TLogonBatchFileCreator* creator) { FBatchFileCreator = creator; }
    TLogonBatchFileCreator* BatchFileCreator() const { return FBatchFileCreator; }

    // True when the session is not blank, is modified and the user answers Yes to "Save
    // changed session now?" + CR LF + its title. False without an installed question.
    bool ConfirmSave(TTaskSession* session);
    // The question alone, for a caller that knows the session changed: "Save changed
    // session now?" + CR LF + its title; false without an installed question.
    bool AskSave(TTaskSession* session);
    struct TSaveChoice;
    // The save dialog; when confirmed, saves the session to the chosen path and, when the
    // batch file was asked for and the file exists, shows the batch file dialog for it.
    // Answers whether the session file exists afterwards; `made`, when given, gets the
    // choice (empty when cancelled).
    bool SaveSession(TTaskSession* session, TSaveChoice* made = nullptr);

    // The checks of the save dialog on a typed file name. Answers the path to save to, or
    // an empty text with the message in error:
    // 1. empty after trimming: "Please choose/enter Sessoin file.";
    // 2. without a folder part: blanks become "_" and the file goes into the documents
    //    folder's "Tavrine2" folder;
    // 3. without an extension: "." + defaultExt is appended;
    // 4. not the session's log file (log lines would go into the session): "The session
    //    file can not be the log file \"<path>\", please select another file.";
    // 5. a file that does not exist yet must be creatable: it is written (and removed
    //    again, so that the first save makes no backup of it), else "Can not create
    //    Session file \"<path>\": <error>, please select another file.".
    static QString CheckSessionFileName(const QString& name, const QString& defaultExt,
                                        QString* error, const QString& logFile = QString());

    // The GUI's Yes/No question.
    static std::function<bool(const QString& question)>& ConfirmHook();
    // The GUI's save dialog: false when cancelled; otherwise the checked path and whether
    // "Save && Make Batch File" was used.
    struct TSaveChoice {
        QString Path;
        bool MakeBatchFile = false;
        // The file is in the documents folder's "Tavrine2" folder, where a name without a
        // folder goes (set by SaveSession).
        bool InDefaultFolder = false;
    };
    static std::function<bool(TTaskSession* session, TSaveChoice& choice)>& SaveDialogHook();

private:
    TLogonBatchFileCreator* FBatchFileCreator = nullptr;
};
