#pragma once

#include <QString>

#include "UEvent.h"
#include "UObject.h"

// Milliseconds of a monotonic process-wide tick counter.
double TickNow();

// Where a row was refused: reading the record, converting a value for its column, or
// writing the row to the destination.
enum class TRowErrorStage { None, Read, Convert, Write };

// The last rejected row as data (the texts of the log and the bad file stay as they are).
struct TRowError {
    qint64 RecordNo = 0;   // the record's number in the source, from 1
    int ColumnIndex = -1;  // the source column, -1 for the row as a whole
    QString FieldName;     // the source column's name, when a column is known
    QString Value;         // the value as read, when a column is known
    TRowErrorStage Stage = TRowErrorStage::None;
    QString SqlState;      // when the database refused the row
    int NativeCode = 0;
    QString Message;       // the error's own message

    // "read", "convert", "write"; empty for None.
    static QString StageName(TRowErrorStage stage);
};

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

    qint64 TotalRows = 0;      // rows expected (from the reader); corrected at the end
    qint64 ConvertedRows = 0;  // rows written so far
    qint64 ErrorCount = 0;     // rejected rows so far
    double StartTick = 0;
    double EndTick = 0;
    QString Message;    // the last stop message
    QString ErrorText;  // the last error, with its position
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
    double GetElapsed() const { return TickNow() - StartTick; }

    void FireStart() { Fire(OnStart); }
    void FireEnd() { Fire(OnEnd); }
    void FireError() { Fire(OnError); }
    void FireMessage() { Fire(OnMessage); }
    void FireProgress() { Fire(OnProgress); }

private:
    void Fire(const TStatusEvent& event) { event(this); }
};
