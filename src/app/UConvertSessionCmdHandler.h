#pragma once

#include <QString>

#include "base/UObject.h"

class TSessionObjectFactory;

// Runs one session file unattended: loads it through the session object factory and
// executes it with a log outputer on the log file.
class TConvertSessionCmdHandler : public TObject {
public:
    // How far a session got, for the process exit code.
    enum TOutcome {
        soNotRun,     // it could not be loaded, or the executor could not start
        soSucceeded,  // every item succeeded
        soFailed,     // the run ended early, or an item failed or was only partly imported
    };

    // The factory is not owned.
    explicit TConvertSessionCmdHandler(TSessionObjectFactory* factory) : FFactory(factory) {}

    // Errors of loading the session leave to the caller (the outcome stays soNotRun).
    void Run(const QString& sessionFile, const QString& logFile);
    // The dry run of the session instead: every value checked, nothing written; succeeded
    // when every row of every item would be imported.
    void Check(const QString& sessionFile, const QString& logFile);

    TOutcome Outcome() const { return FOutcome; }
    // Items of the last run by result.
    int SucceededCount() const { return FSucceeded; }
    int PartlyCount() const { return FPartly; }
    int FailedCount() const { return FFailed; }

private:
    TSessionObjectFactory* FFactory;
    TOutcome FOutcome = soNotRun;
    int FSucceeded = 0;
    int FPartly = 0;
    int FFailed = 0;
};
