/*
 * Turns the per-item reports of a batch run into one progress monitor. Start resets the monitor
 * and counters, and SetItemCount sets the maximum. Each item's source, result, row count and
 * destination then move progress along, but only once both source and destination are set.
 */
#include "engine/UBatchOutputer.h"

#include "engine/UConvertStatus.h"
#include "engine/UProgressMonitor.h"

TProgressBatchOutputer::TProgressBatchOutputer(TProgressMonitor* monitor, const QString& itemNoun)
    : FMonitor(monitor) {
    FMonitor->UnitText = itemNoun;
    FMonitor->SetStep(1);
}

TProgressBatchOutputer::~TProgressBatchOutputer() = default;

void TProgressBatchOutputer::ShowProgress() {
    if (!FSource.isEmpty() && !FDest.isEmpty()) FMonitor->Progress(FDoneCount);
}

void TProgressBatchOutputer::SetItemSource(const QString& sourceName) {
    FSource = sourceName;
    FDest.clear();
}

void TProgressBatchOutputer::SetItemResult(const QString& result) {
    // Any result other than "Failed", including "Partly", counts as done.
    if (result != QLatin1String("Failed")) ++FDoneCount;
    ShowProgress();
}

void TProgressBatchOutputer::SetItemConverted(qint64 rowCount) {
    FConverted = rowCount;
    ShowProgress();
}

void TProgressBatchOutputer::SetItemDest(const QString& destName) {
    FDest = destName;
    ShowProgress();
}

void TProgressBatchOutputer::Start() {
    FMonitor->Clear();
    FMonitor->StartTick = TickNow();
    FSource.clear();
    FDest.clear();
    FDoneCount = 0;
}

void TProgressBatchOutputer::SetItemCount(int count) {
    FMonitor->SetMax(count);
    // Above 1000 items the step becomes one hundredth of the count, rounded up. For example, 1234
    // items give (1234+99)/100 = 13.
    if (count > 1000) FMonitor->SetStep((count + 99) / 100);
}

void TProgressBatchOutputer::SetTotal(qint64 totalRows) {
    FMonitor->AppendStatus(QStringLiteral("Total Records: ") + QString::number(totalRows));
}

void TProgressBatchOutputer::ShowNotice(const QString& text) {
    FMonitor->SetMessage(text);
}
