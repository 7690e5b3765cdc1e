#pragma once

#include <QString>
#include <functional>

#include "diagnostics/UUpdateCheck.h"

class TCreateTableDialog;
class TLogonBatchFileCreator;
class TTaskSession;

// Everything an interactive front end hands to the core, in one place. The core runs
// without any of it (unattended runs install nothing): a missing entry means "no window",
// and each core class behaves as its comment says in that case.
struct TFrontEnd {
    // Registers the front end's forms that the core creates by name (the logon dialog of
    // each kind).
    std::function<void()> RegisterForms;
    // Creates the main window and runs the message loop until it closes.
    std::function<void()> RunMainWindow;
    // Shows the exception report with a message (the error is logged already).
    std::function<void(const QString& message)> ReportException;
    // A Yes/No question of the session manager.
    std::function<bool(const QString& question)> Confirm;
    // The session save dialog: false when cancelled, else the checked path and whether a
    // batch file is to be made too.
    std::function<bool(TTaskSession* session, QString& path, bool& makeBatchFile)> SaveSession;
    // The batch file dialog, for a session file or none.
    std::function<void(TLogonBatchFileCreator* creator, const QString& sessionFile)>
        CreateBatchFile;
    // The input box of a DEFINE value ("Set Value"); false when cancelled.
    std::function<bool(const QString& caption, const QString& prompt, QString& value)> AskValue;
    // Whether to accept and store an SSH server key that is not known yet.
    std::function<bool(const QString& host, const QString& fingerprint, int bits,
                       const QString& question)>
        AcceptServerKey;
    // The create-table dialog.
    std::function<TCreateTableDialog*()> CreateTableDialog;
    // "Create && Schedule Task" after the batch file was written: the new-task wizard with
    // the batch file as the application, then the task list; true when a task was created.
    std::function<bool(const QString& application)> ScheduleTask;
    // The answer of the update check ("Upgrade Notify"), on the window thread.
    std::function<void(const TUpdateCheck::TAnswer& answer)> ShowUpdateNotice;
};

// Hands each entry to the core class that asks for it (replacing what was there), and
// registers the forms once.
void InstallFrontEnd(const TFrontEnd& frontEnd);
