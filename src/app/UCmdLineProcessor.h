#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "base/UObject.h"

class TFileLogAppender;
class TStderrLogAppender;
class TLogger;
class TSessionObjectFactory;

// Process exit codes of an unattended run, so that a scheduler can tell the outcomes
// apart (the log file tells the details).
enum TCmdLineExitCode : int {
    ecSuccess = 0,  // everything that was asked for ran, and every item succeeded
    ecFailed = 1,   // something ran, but an item failed or was only partly imported, a
                    // script statement failed, or a session of a workspace could not run
    ecNotRun = 2,   // nothing could run: logon failed, nothing given, missing or invalid file
};

// Runs the process arguments (name=value each) unattended, logging to the "cmdline"
// logger and to the file named by "logfile".
class TCmdLineProcessor : public TObject {
public:
    // The factory is not owned.
    explicit TCmdLineProcessor(TSessionObjectFactory* factory = nullptr);
    ~TCmdLineProcessor() override;

    QStringList Params;
    QString LogFile;

    // The arguments to parse; by default the process's arguments without the program.
    void SetArguments(const QStringList& arguments);

    // ParseParams, then Process inside an error guard (an escaping error is logged at
    // error level to "cmdline" and answers false).
    bool Execute();
    // False without arguments; otherwise Params, LogFile and the log file appender.
    bool ParseParams();
    virtual bool Process() { return false; }

    // The value of the first argument with that name (any letter case), blanks at both
    // ends removed; empty when absent.
    QString ParamValue(const QString& name) const;

    // The outcome of the run as a process exit code.
    int ExitCode() const;

protected:
    // Book-keeping of the exit code: a unit (a session file, a script) that ran, with or
    // without failures, or that could not run at all.
    void NoteRan(bool succeeded);
    void NoteNotRun();
    // The log file takes no more lines (it names a file that must not be written to).
    void DetachLogFile();

    TSessionObjectFactory* FSessionObjectFactory;
    TLogger* FLog;

private:
    QStringList FArguments;
    bool FArgumentsSet = false;
    std::unique_ptr<TFileLogAppender> FLogAppender;
    // Errors go to the standard error stream too: a run without a log file is not silent.
    std::unique_ptr<TStderrLogAppender> FErrorAppender;
    int FRan = 0;
    int FFailed = 0;
};
