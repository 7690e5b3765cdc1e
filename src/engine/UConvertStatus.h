#pragma once

#include <QString>

#include "base/UEvent.h"
#include "base/UObject.h"
#include "base/URowError.h"

// Milliseconds of a monotonic process-wide tick counter.
double TickNow();

// Counters, texts and events of the item being converted. The converter owns it; the
// outputers attach to its events (assigning replaces; Add listens beside the others).
class TConvertStatus : public TObject {
public:
    using TStatusEvent = TEvent<TConvertStatus*>;

    TStatusEvent OnStart;
    TStatusEvent OnEnd;
    TStatusEvent OnError;
    TStatusEvent OnMessage;
    TStatusEvent OnProgress;
    // Once per rejected row, with LastRowError describing it (a refused group: once for
    // each of its rows that the database refused again one by one).
    TStatusEvent OnRowRejected;

    qint64 TotalRows = 0;      // rows expected (from the reader); corrected at the end
    qint64 ConvertedRows = 0;  // rows written so far
    qint64 ErrorCount = 0;     // rejected rows so far
    double StartTick = 0;
    double EndTick = 0;
    QString Message;         // the last stop message
    QString ErrorText;       // the last error, with its position
    QString UserErrorText;   // the same in the user's terms (line, column, value, reason)
    TRowError LastRowError;  // the last rejected row, filled before OnError
    QString SourceDesc;
    QString DestDesc;

    // Counters and texts cleared, StartTick := now, OnStart.
    void Reset();
    // EndTick := now, OnEnd.
    void Finish();
    // A run without errors converted exactly the rows it read: the total follows.
    void FixTotal();
    // Counters and texts cleared without any event (an item that was skipped).
    void ClearCounters();
    // The counters, ticks and texts of another status (its listeners stay its own).
    void CopyFiguresFrom(const TConvertStatus& other);
    double GetElapsed() const { return TickNow() - StartTick; }

    void FireStart() { Fire(OnStart); }
    void FireEnd() { Fire(OnEnd); }
    void FireError() { Fire(OnError); }
    void FireMessage() { Fire(OnMessage); }
    void FireProgress() { Fire(OnProgress); }
    void FireRowRejected() { Fire(OnRowRejected); }

private:
    void Fire(const TStatusEvent& event) { event(this); }
};
