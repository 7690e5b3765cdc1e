#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>

class TConvertSession;
class TConvertSessionExecutor;
class TDBConvertObjectFactory;
class TDBObjectFactory;
class TDryRun;
class TUniConnection;

// One run of a session (an import, or its check) away from the thread of the window, on a
// connection of its own: a second connection of the logon (TDBObjectFactory::CreateTwin:
// the same server, user and options, through the same SSH tunnel). Made on the window's
// thread, it points the session's destination at that connection; Execute, on the run's
// thread, opens the connection, runs and closes it; destroyed on the window's thread once
// the run has ended, it points the destination back at the logon's connection. Between
// those the window leaves the session alone, and the window's own connection stays free
// for the window (the object tree, other tabs): nothing of the run touches it.
//
// Stop may be called from any thread, any number of times: the executor's or the check's
// stop flag is set (seen at the next row), and the statement running on the run's
// connection is cancelled (ODBC SQLCancel, a COPY stream's own cancel; see
// TUniConnection::Cancel). The database's own library of an embedded database (SQLite)
// is not interrupted during an import: its rows take microseconds each, and an interrupt
// would roll back the file's whole transaction; a check, which writes nothing, is.
// A statement cut short fails like any other: its rows go to the bad file, so the rows
// read stay the rows written plus the rows in the bad file.
class TConvertRun {
public:
    // The destination's logon, the session and the executor or the check are not owned;
    // the stop flags of the executor or the check are cleared here, before the run's
    // thread begins, so that no stop is lost. Raises when the logon is not connected.
    TConvertRun(TDBObjectFactory* logon, TConvertSession* session,
                TConvertSessionExecutor* executor);
    TConvertRun(TDBObjectFactory* logon, TConvertSession* session, TDryRun* dryRun);
    ~TConvertRun();
    TConvertRun(const TConvertRun&) = delete;
    TConvertRun& operator=(const TConvertRun&) = delete;

    // The run's thread: the executor runs the session, or the check checks it. Raises when
    // the run's connection cannot be opened (nothing has run then). Answers the executor's
    // answer, or whether the check passes; false when stopped before it began.
    bool Execute();

    // Any thread.
    void Stop();
    bool StopRequested() const { return FStop; }

    // The run's connection (tests).
    TUniConnection* Connection() const;

private:
    void PointSessionAtRun();

    TConvertSession* FSession;
    TConvertSessionExecutor* FExecutor = nullptr;
    TDryRun* FDryRun = nullptr;
    bool FInterruptNative;
    bool FNative = false;  // the kind's own library, no ODBC
    std::atomic<bool> FStop{false};
    std::mutex FLock;  // a stop against the start of the work
    std::unique_ptr<TDBObjectFactory> FTwin;
    std::unique_ptr<TDBConvertObjectFactory> FTwinConvert;
};
