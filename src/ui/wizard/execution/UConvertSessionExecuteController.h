#pragma once

#include <QString>
#include <memory>

#include "ui/wizard/frame/UDataConvertController.h"

class TBackgroundJob;
class TBatchOutputer;
class TConvertRun;
class TConvertSession;
class TConvertSessionExecutor;
class TDBObjectFactory;
class TProgressConvertOutputer;
class TQueuedBatchOutputer;
class TQueuedConvertOutputer;

// Runs the session from the execution page through the session executor, with a progress
// outputer on the page's bar, labels and message list (and the log file of the session's
// miscellaneous options). The run goes on a thread of its own with a connection of its
// own (TConvertRun): the executor reports through queued outputers whose events reach
// the page's outputer on the window's thread.
class TConvertSessionExecuteController : public TDataConvertController {
public:
    TConvertSessionExecuteController();
    ~TConvertSessionExecuteController() override;

    // The whole session (not owned).
    void SetSession(TConvertSession* session) { FSession = session; }
    TConvertSession* Session() const { return FSession; }

    // Run:
    // 1. The connections of the application's databases are checked and reopened when the
    //    server ended them; a failure is told and nothing runs (answers false).
    // 2. The outputer gets the log file, is cleared and shows "Converting...".
    // 3. The executor starts on the job's thread (answers true); the job's Finished tells
    //    when the run has ended (Result, and RethrowError for an error that escaped it).
    virtual bool Run();
    // The executor stops at its next row ("Stopped" in the output) and the statement
    // running is cut short; the application's title tells the stop until the run has
    // ended.
    virtual void Stop();
    bool IsRunning() const;
    // The job of the runs (made with the controller).
    TBackgroundJob* Job() const { return FJob.get(); }
    // The executor's answer of the last run that ended.
    bool Result() const { return FResult; }
    // Every database of the application connected (reopened when needed); a failure is
    // told and answers false.
    virtual bool CheckConnections();
    // The destination's logon factory of the application (null when there is none).
    static TDBObjectFactory* DestFactory();

    TProgressConvertOutputer* Outputer() const { return FOutputer.get(); }
    TConvertSessionExecutor* Executor() const { return FExecutor.get(); }

    // The application's title while a stopped run ends.
    static QString StopTitle() { return QStringLiteral("Tavrine2Convert Stop"); }

protected:
    // The page's controls go to the outputer (the controller has no view of its own).
    TDataConvertView* CreateView() override;
    // The batch outputer of the page (null for one file).
    virtual TBatchOutputer* PageBatchOutputer() const { return nullptr; }

    std::unique_ptr<TProgressConvertOutputer> FOutputer;
    std::unique_ptr<TConvertSessionExecutor> FExecutor;

private:
    void RunEnded();

    TConvertSession* FSession = nullptr;
    // Declared after what the job's events refer to, so that it goes first.
    std::unique_ptr<TConvertRun> FRun;
    std::unique_ptr<TQueuedConvertOutputer> FQueued;
    std::unique_ptr<TQueuedBatchOutputer> FQueuedBatch;
    std::unique_ptr<TBackgroundJob> FJob;
    QString FLogFile;
    QString FTitle;
    bool FResult = false;
};

// The run of a folder: every file of the folder, with the progress over the files on the
// page's batch bar ("files"), or in its results grid when the page has one.
class TNItemConvertSessionExecuteController : public TConvertSessionExecuteController {
public:
    TNItemConvertSessionExecuteController();
    ~TNItemConvertSessionExecuteController() override;

    TBatchOutputer* BatchOutputer() const { return FBatchOutputer.get(); }

protected:
    TDataConvertView* CreateView() override;
    TBatchOutputer* PageBatchOutputer() const override { return FBatchOutputer.get(); }

private:
    std::unique_ptr<TBatchOutputer> FBatchOutputer;
};

// The item map of this system's wizards keeps nothing on a page.
class TNullItemMapController : public TDataConvertController {
public:
    // The results of a run (nothing to show).
    void UpdateResults() {}
};
