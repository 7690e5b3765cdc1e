/*
 * Holds one item's counters and timing and fires its start and end events. TickNow provides the
 * millisecond timestamps.
 */
#include "engine/UConvertStatus.h"

#include <QElapsedTimer>

double TickNow() {
    // The timer starts on the first call, so ticks count from then. C++ makes the initialization
    // of this local static thread-safe.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Nanoseconds become fractional milliseconds; for example, 1,500,000 ns gives 1.5.
    return double(timer.nsecsElapsed()) / 1e6;
}

void TConvertStatus::Reset() {
    ConvertedRows = 0;
    ErrorCount = 0;
    Message.clear();
    ErrorText.clear();
    UserErrorText.clear();
    LastRowError = TRowError();
    // StartTick is set before OnStart fires, so listeners see the new start time.
    StartTick = TickNow();
    FireStart();
}

void TConvertStatus::Finish() {
    EndTick = TickNow();
    FireEnd();
}

void TConvertStatus::FixTotal() {
    // Applies only when no row was rejected. For example, 1000 rows expected and 998 written with
    // 0 errors give a total of 998; with any error the expected total stays.
    if (ConvertedRows != TotalRows && ErrorCount == 0) TotalRows = ConvertedRows;
}

void TConvertStatus::ClearCounters() {
    TotalRows = 0;
    ConvertedRows = 0;
    ErrorCount = 0;
    Message.clear();
    ErrorText.clear();
    UserErrorText.clear();
}

// The event listeners are not copied and stay attached to this status.
void TConvertStatus::CopyFiguresFrom(const TConvertStatus& other) {
    TotalRows = other.TotalRows;
    ConvertedRows = other.ConvertedRows;
    ErrorCount = other.ErrorCount;
    StartTick = other.StartTick;
    EndTick = other.EndTick;
    Message = other.Message;
    ErrorText = other.ErrorText;
    UserErrorText = other.UserErrorText;
    LastRowError = other.LastRowError;
    SourceDesc = other.SourceDesc;
    DestDesc = other.DestDesc;
}
