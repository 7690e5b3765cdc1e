/*
 * Carries a run's calls from its own thread to the thread that shows it, as closures in a
 * TRunEvents queue. Post appends under the lock and calls Wake only when the queue goes from empty
 * to not empty. Deliver takes the whole queue at once and runs it outside the lock. The convert
 * outputer copies the status figures at each call into a fresh TConvertStatus. On delivery it
 * copies them into the mirror the target was pointed at, so the target reads the figures of that
 * moment. Progress calls are thinned to multiples of a step before posting, and a queued progress
 * event can be overwritten by a later one.
 */
#include "engine/URunEvents.h"

#include "base/UGlobals.h"
#include "engine/UConvertStatus.h"

// --- TRunEvents ---

void TRunEvents::Post(TEvent event, bool progress) {
    bool wake = false;
    {
        const std::lock_guard<std::mutex> lock(FLock);
        // A progress event replaces only a progress event that is last in the queue. Example:
        // [start, progress 100] plus progress 200 gives [start, progress 200]. No wake is needed
        // then, because the queue was not empty.
        if (progress && !FQueue.empty() && FQueue.back().second) {
            FQueue.back().first = std::move(event);
            return;
        }
        // Computed under the lock before appending; Wake runs after the lock is released, so FLock
        // is not held while it runs.
        wake = FQueue.empty();
        FQueue.emplace_back(std::move(event), progress);
    }
    if (wake && Wake) Wake();
}

void TRunEvents::Deliver() {
    std::vector<std::pair<TEvent, bool>> events;
    {
        const std::lock_guard<std::mutex> lock(FLock);
        // Events posted while these run, including by a closure, land in the emptied queue. They
        // wake again and wait for a later Deliver.
        events.swap(FQueue);
    }
    for (const auto& event : events) event.first();
}

bool TRunEvents::IsEmpty() const {
    const std::lock_guard<std::mutex> lock(FLock);
    return FQueue.empty();
}

// --- TQueuedConvertOutputer ---

TQueuedConvertOutputer::TQueuedConvertOutputer(TConvertOutputer* target, TRunEvents* events)
    : FTarget(target), FEvents(events), FMirror(std::make_shared<TConvertStatus>()) {
    // The target reads this mirror. Each closure also holds it by shared_ptr, so it stays alive
    // while events are pending.
    FTarget->SetStatus(FMirror.get());
}

TQueuedConvertOutputer::~TQueuedConvertOutputer() = default;

void TQueuedConvertOutputer::Forward(void (TConvertOutputer::*event)(), bool progress) {
    // A fresh copy per event, because the run keeps changing its status after posting. Without a
    // status the copy keeps its defaults.
    auto figures = std::make_shared<TConvertStatus>();
    if (Status()) figures->CopyFiguresFrom(*Status());
    FEvents->Post(
        [target = FTarget, mirror = FMirror, figures, event] {
            // The figures go into the mirror before the event runs, so the target sees them as
            // they were when the event was raised.
            mirror->CopyFiguresFrom(*figures);
            (target->*event)();
        },
        progress);
}

void TQueuedConvertOutputer::OnStatusError() {
    Forward(&TConvertOutputer::OnStatusError);
}

void TQueuedConvertOutputer::OnStatusMessage() {
    Forward(&TConvertOutputer::OnStatusMessage);
}

void TQueuedConvertOutputer::OnStatusStart() {
    // Clamped to 1 so the modulo in OnStatusProgress never divides by zero.
    FStep = ProgressStepFor(Status() ? Status()->TotalRows : 0, Globals().ProgressStepLimit);
    if (FStep < 1) FStep = 1;
    Forward(&TConvertOutputer::OnStatusStart);
}

void TQueuedConvertOutputer::OnStatusEnd() {
    Forward(&TConvertOutputer::OnStatusEnd);
}

void TQueuedConvertOutputer::OnStatusProgress() {
    // The target shows the multiples of the step only; nothing else is worth a copy.
    if (!Status() || Status()->ConvertedRows % FStep != 0) return;
    // Marked as progress so Post may overwrite it. Example: with step 1000, 2500 converted rows
    // are dropped and 3000 are forwarded.
    Forward(&TConvertOutputer::OnStatusProgress, true);
}

void TQueuedConvertOutputer::Output(const QString& text) {
    // The base Output runs here on the run's thread; the text is captured by value for the target.
    TConvertOutputer::Output(text);
    FEvents->Post([target = FTarget, text] { target->Output(text); });
}

void TQueuedConvertOutputer::Clear() {
    // Only posted; the base Clear is not called on this side.
    FEvents->Post([target = FTarget] { target->Clear(); });
}

// --- TQueuedBatchOutputer ---

void TQueuedBatchOutputer::SetItemSource(const QString& sourceName) {
    // Each batch call is posted with its arguments captured by value. None is marked as progress,
    // so none is ever replaced.
    FEvents->Post([target = FTarget, sourceName] { target->SetItemSource(sourceName); });
}

void TQueuedBatchOutputer::SetItemResult(const QString& result) {
    FEvents->Post([target = FTarget, result] { target->SetItemResult(result); });
}

void TQueuedBatchOutputer::SetItemConverted(qint64 rowCount) {
    FEvents->Post([target = FTarget, rowCount] { target->SetItemConverted(rowCount); });
}

void TQueuedBatchOutputer::SetItemDest(const QString& destName) {
    FEvents->Post([target = FTarget, destName] { target->SetItemDest(destName); });
}

void TQueuedBatchOutputer::Start() {
    FEvents->Post([target = FTarget] { target->Start(); });
}

void TQueuedBatchOutputer::SetItemCount(int count) {
    FEvents->Post([target = FTarget, count] { target->SetItemCount(count); });
}

void TQueuedBatchOutputer::SetTotal(qint64 totalRows) {
    FEvents->Post([target = FTarget, totalRows] { target->SetTotal(totalRows); });
}

void TQueuedBatchOutputer::ShowNotice(const QString& text) {
    FEvents->Post([target = FTarget, text] { target->ShowNotice(text); });
}

// --- TQueuedProgressMonitor ---

void TQueuedProgressMonitor::Forward(std::function<void(TProgressMonitor*)> call, bool progress) {
    // StartTick, Step and UnitText are captured at the call and written into the target before the
    // call runs.
    FEvents->Post(
        [target = FTarget, call = std::move(call), start = StartTick, step = Step,
         unit = UnitText] {
            target->StartTick = start;
            target->Step = step;
            target->UnitText = unit;
            call(target);
        },
        progress);
}

void TQueuedProgressMonitor::SetMax(qint64 total) {
    Forward([total](TProgressMonitor* m) { m->SetMax(total); });
}

void TQueuedProgressMonitor::Progress(qint64 count) {
    // A Step below 1 counts as 1, so every count passes. Example: with Step 50, 120 is dropped and
    // 150 is forwarded.
    if (count % (Step < 1 ? 1 : Step) != 0) return;
    Forward([count](TProgressMonitor* m) { m->Progress(count); }, true);
}

void TQueuedProgressMonitor::Done(qint64 count) {
    Forward([count](TProgressMonitor* m) { m->Done(count); });
}

void TQueuedProgressMonitor::Clear() {
    Forward([](TProgressMonitor* m) { m->Clear(); });
}

void TQueuedProgressMonitor::SetMessage(const QString& text) {
    Forward([text](TProgressMonitor* m) { m->SetMessage(text); });
}

void TQueuedProgressMonitor::SetStatusText(const QString& text) {
    Forward([text](TProgressMonitor* m) { m->SetStatusText(text); });
}

void TQueuedProgressMonitor::AppendStatus(const QString& text) {
    Forward([text](TProgressMonitor* m) { m->AppendStatus(text); });
}
