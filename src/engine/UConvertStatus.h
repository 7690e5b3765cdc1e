#pragma once

#include <QString>
#include <functional>

#include "UObject.h"

// Milliseconds of a monotonic process-wide tick counter.
double TickNow();

// Counters, texts and events of the item being converted. The converter owns it; the
// outputers attach to its events.
class TConvertStatus : public TObject {
public:
    using TStatusEvent = std::function<void(TConvertStatus*)>;

    TStatusEvent OnStart;
    TStatusEvent OnEnd;
    TStatusEvent OnError;
    TStatusEvent OnMessage;
    TStatusEvent OnProgress;

    qint64 TotalRows = 0;      // rows expected (from the reader); corrected at the end
    qint64 ConvertedRows = 0;  // rows written so far
    qint64 ErrorCount = 0;     // rejected rows so far
    double StartTick = 0;
    double EndTick = 0;
    QString Message;    // the last stop message
    QString ErrorText;  // the last error, with its position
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
    double GetElapsed() const { return TickNow() - StartTick; }

    void FireStart() { Fire(OnStart); }
    void FireEnd() { Fire(OnEnd); }
    void FireError() { Fire(OnError); }
    void FireMessage() { Fire(OnMessage); }
    void FireProgress() { Fire(OnProgress); }

private:
    void Fire(const TStatusEvent& event) {
        if (event) event(this);
    }
};
