#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "base/UObject.h"

class TLogonBatchOptions;
class TLogonOption;

// Makes batch files for session files, with the logon of the application's databases
// stored in the session file. The dialog of the interactive tool is installed by the GUI
// library (DialogHook); everything else works without it.
class TLogonBatchFileCreator : public TObject {
public:
    // Not owned; either may be absent.
    void SetSourceLogonOption(TLogonOption* option) { FSourceLogonOption = option; }
    void SetDestLogonOption(TLogonOption* option) { FDestLogonOption = option; }
    TLogonOption* SourceLogonOption() const { return FSourceLogonOption; }
    TLogonOption* DestLogonOption() const { return FDestLogonOption; }

    // The program the scripts start; the running program when empty.
    QString ProgramFile;

    // New batch options that carry the two logon options (and ProgramFile when set).
    std::unique_ptr<TLogonBatchOptions> NewOptions() const;

    // The names proposed for a session file: the same path with its extension replaced by
    // ".log" and by ".sh".
    static QString ProposedLogFile(const QString& sessionFile);
    static QString ProposedBatchFile(const QString& sessionFile);

    // Validates and writes; false with the reason in error when validation fails. Errors
    // writing the files are raised.
    bool MakeBatchFile(const QString& sessionFile, const QString& logFile, const QString& batchFile,
                       QString* error = nullptr);

    // "Create && Schedule Task": validates and writes as MakeBatchFile does, then hands
    // the batch file to the front end's task scheduling (the new-task wizard with the
    // batch file as the application, then the task list). False with the reason in error
    // when validation fails (nothing is written then); without a front end the batch file
    // is written and nothing is scheduled.
    bool MakeAndScheduleBatchFile(const QString& sessionFile, const QString& logFile,
                                  const QString& batchFile, QString* error = nullptr);
    // The task scheduling of the front end (true when a task was created).
    static std::function<bool(const QString& batchFile)>& ScheduleHook();

    // The dialog: no file given, or proposed for a session file. Without an installed
    // dialog they do nothing.
    void ShowDialog();
    void ShowDialogFor(const QString& sessionFile);
    // The dialog of the GUI library; an empty path leaves the fields empty.
    static std::function<void(TLogonBatchFileCreator* creator, const QString& sessionFile)>&
    DialogHook();

private:
    TLogonOption* FSourceLogonOption = nullptr;
    TLogonOption* FDestLogonOption = nullptr;
};
