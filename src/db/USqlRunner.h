#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

#include "base/UObject.h"

class TDBHelper;
class TUniConnection;
class TUniQuery;

// One run of the query window: the DEFINE variables and macros of the text resolved, then
// the text run as one query (it begins with "select" or "pragma") or as a script of
// statements. A result set is left open, its rows to be read from the server in portions.
//
// The two halves may run on two threads: Prepare where the user can be asked (a macro's
// "Set Value"), Execute where the work may take long; Stop from any thread while Execute
// runs ends the script before its next statement and cancels the statement running
// (TUniConnection::Cancel), which then counts as stopped, not as failed.
class TSqlRunner : public TObject {
public:
    // Neither is owned; the helper (the kind's, may be null) says whether rows can be
    // counted.
    TSqlRunner(TUniConnection* connection, TDBHelper* helper);
    ~TSqlRunner() override;

    // Whenever the rows changed by the script so far reach a multiple of 1000 (a
    // statement that returns rows changes none). Called on the thread of Execute.
    std::function<void(qint64 affected)> OnProgress;
    // A failing statement (the script stops there; the statements before it stay done) or
    // a failing query. Called on the thread of Execute.
    std::function<void(const QString& error)> OnError;

    // With CountLater, Run does not count the rows of the result (counting reads the whole
    // result on the server): the caller shows the first rows, then calls CountResult.
    bool CountLater = false;
    // Large values of a result are read up to this many characters (TUniDataSet).
    qsizetype LobReadLimit = -1;
    // The connection and the kind's helper, when they are known only once the run begins
    // (a connection opened on the run's thread).
    void SetConnection(TUniConnection* connection, TDBHelper* helper) {
        FConnection = connection;
        FHelper = helper;
    }

    // Prepare, then Execute.
    void Run(const QString& text);
    // The DEFINE lines applied and taken out, the macros left asked (RunText); logged.
    void Prepare(const QString& text);
    // Runs RunText: one query, or a script.
    void Execute();
    // Any thread, while Execute runs.
    void Stop();
    bool Stopped() const { return FStopped; }
    // Whether the last run left a result whose rows are still to be counted (CountLater).
    bool CountPending() const { return FCountPending; }
    // Counts the rows of the last run's result (the query Result answered before it was
    // taken); RecordCountOn and RecordCount then tell the count.
    void CountResult(TUniQuery* result);

    // What the last run did.
    const QString& RunText() const { return FRunText; }  // after DEFINE and macros
    bool RanAsQuery() const { return FAsQuery; }
    bool Failed() const { return FFailed; }
    qint64 Affected() const { return FAffected; }
    qint64 ElapsedMs() const { return FElapsedMs; }
    // Whether the rows of the result were counted, and their number (-1 when not).
    bool RecordCountOn() const { return FRecordCount >= 0; }
    qint64 RecordCount() const { return FRecordCount; }
    // The open result set: the query's, or that of the script's last statement that
    // returned rows; null when there is none.
    TUniQuery* Result() const { return FResult.get(); }
    std::unique_ptr<TUniQuery> TakeResult();

    // Whether a text runs as one query: trimmed and lower-cased it begins with "select" or
    // "pragma".
    static bool RunsAsQuery(const QString& text);
    // Milliseconds as seconds, a plain decimal number: 125 -> "0.125", 2000 -> "2".
    static QString SecondsText(qint64 ms);

private:
    void RunQuery(bool count);
    void RunScript(bool count);
    void Fail(const QString& error);

    std::atomic<TUniConnection*> FConnection;  // read by Stop from another thread
    TDBHelper* FHelper;
    std::atomic<bool> FStop{false};
    bool FStopped = false;
    QString FRunText;
    bool FAsQuery = false;
    bool FFailed = false;
    qint64 FAffected = 0;
    qint64 FElapsedMs = 0;
    qint64 FRecordCount = -1;
    bool FCountPending = false;
    std::unique_ptr<TUniQuery> FResult;
};
