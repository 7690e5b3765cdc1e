#pragma once

#include <QString>
#include <memory>

#include "ui/wizard/frame/UDataConvertController.h"

class TBatchOutputer;
class TConvertSession;
class TConvertSessionExecutor;
class TProgressConvertOutputer;

// Runs the session from the execution page through the session executor, with a progress
// outputer on the page's bar, labels and message list (and the log file of the session's
// miscellaneous options).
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
    // 3. The executor runs the session.
    virtual bool Run();
    // The executor stops at its next row ("Stopped" in the output); the application's
    // title tells the stop until the run has ended.
    virtual void Stop();
    bool IsRunning() const;
    // Every database of the application connected (reopened when needed); a failure is
    // told and answers false.
    virtual bool CheckConnections();

    TProgressConvertOutputer* Outputer() const { return FOutputer.get(); }
    TConvertSessionExecutor* Executor() const { return FExecutor.get(); }

    // The application's title while a stopped run ends.
    static QString StopTitle() { return QStringLiteral("Tavrine2Convert Stop"); }

protected:
    // The page's controls go to the outputer (the controller has no view of its own).
    TDataConvertView* CreateView() override;

    std::unique_ptr<TProgressConvertOutputer> FOutputer;
    std::unique_ptr<TConvertSessionExecutor> FExecutor;

private:
    TConvertSession* FSession = nullptr;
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

private:
    std::unique_ptr<TBatchOutputer> FBatchOutputer;
};

// The item map of this system's wizards keeps nothing on a page.
class TNullItemMapController : public TDataConvertController {
public:
    // The results of a run (nothing to show).
    void UpdateResults() {}
};
