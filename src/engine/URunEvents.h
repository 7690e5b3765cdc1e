#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/UBatchOutputer.h"
#include "engine/UOutputer.h"
#include "engine/UProgressMonitor.h"

class TConvertStatus;

// What a run on a thread of its own tells the thread that shows it: each event is a
// closure queued here in order, and that thread runs them all at once (Deliver) after the
// queue has woken it. Wake is called, on the run's thread, whenever the queue turns from
// empty to not empty. A progress event replaces a progress event still waiting at the end
// of the queue, so a run of millions of rows never queues more than the window can show.
// Nothing here waits for the thread that shows: the run goes on at its own pace.
class TRunEvents {
public:
    using TEvent = std::function<void()>;

    // Set before the run starts.
    std::function<void()> Wake;

    // From any thread.
    void Post(TEvent event, bool progress = false);
    // Runs the events queued so far, in order, on the calling thread.
    void Deliver();
    bool IsEmpty() const;

private:
    mutable std::mutex FLock;
    std::vector<std::pair<TEvent, bool>> FQueue;
};

// The convert outputer of a run on a thread of its own. The status events and output
// lines of the run go, as copies, through the events to `target` (an outputer of the
// window, not owned, which must outlive the events): the target works on a status of this
// outputer's own that each event brings up to date, and its OnStatus operations are
// called in the run's order. Either this outputer writes the log file (its FileName, on
// the thread that outputs) or the target does (in the order the window shows the lines,
// with the lines the target composes itself from the figures); not both. Progress goes on
// at the multiples of the step that the target shows (ProgressStepFor with the
// application's limit).
class TQueuedConvertOutputer : public TConvertOutputer {
public:
    TQueuedConvertOutputer(TConvertOutputer* target, TRunEvents* events);
    ~TQueuedConvertOutputer() override;

    void OnStatusError() override;
    void OnStatusMessage() override;
    void OnStatusStart() override;
    void OnStatusEnd() override;
    void OnStatusProgress() override;
    // The log file here when FileName is set; the line to the target.
    void Output(const QString& text) override;
    void Clear() override;

private:
    void Forward(void (TConvertOutputer::*event)(), bool progress = false);

    TConvertOutputer* FTarget;
    TRunEvents* FEvents;
    std::shared_ptr<TConvertStatus> FMirror;
    qint64 FStep = 1;
};

// A batch outputer of a run on a thread of its own: every call goes through the events
// to `target` (not owned, outliving the events).
class TQueuedBatchOutputer : public TBatchOutputer {
public:
    TQueuedBatchOutputer(TBatchOutputer* target, TRunEvents* events)
        : FTarget(target), FEvents(events) {}

    void SetItemSource(const QString& sourceName) override;
    void SetItemResult(const QString& result) override;
    void SetItemConverted(qint64 rowCount) override;
    void SetItemDest(const QString& destName) override;
    void Start() override;
    void SetItemCount(int count) override;
    void SetTotal(qint64 totalRows) override;
    void ShowNotice(const QString& text) override;

private:
    TBatchOutputer* FTarget;
    TRunEvents* FEvents;
};

// A progress monitor of work on a thread of its own (a download): every call goes through
// the events to `target` (not owned, outliving the events), with the monitor's StartTick,
// Step and unit as they were at the call.
class TQueuedProgressMonitor : public TProgressMonitor {
public:
    TQueuedProgressMonitor(TProgressMonitor* target, TRunEvents* events)
        : FTarget(target), FEvents(events) {}

    void SetMax(qint64 total) override;
    void Progress(qint64 count) override;
    void Done(qint64 count) override;
    void Clear() override;
    void SetMessage(const QString& text) override;
    void SetStatusText(const QString& text) override;
    void AppendStatus(const QString& text) override;

private:
    void Forward(std::function<void(TProgressMonitor*)> call, bool progress = false);

    TProgressMonitor* FTarget;
    TRunEvents* FEvents;
};
