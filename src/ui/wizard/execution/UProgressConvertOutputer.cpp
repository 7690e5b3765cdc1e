/*
 * Turns conversion status events into the execution page's display. Start sets the monitor's tick,
 * total and step, progress moves the bar, and end writes a summary line and a notice. Each row
 * error reaches the output box until the cap is reached. Error texts and Output lines also go to
 * the base outputer's Output. FShownErrors is reset only by Clear, so Clear must come between runs
 * for a new run's errors to show again.
 */
#include "ui/wizard/execution/UProgressConvertOutputer.h"

#include <QPlainTextEdit>
#include <QScrollBar>

#include "base/UGlobals.h"
#include "engine/UConvertStatus.h"
#include "ui/wizard/execution/UGUIProgressMonitor.h"

TProgressConvertOutputer::TProgressConvertOutputer()
    : FMonitor(std::make_unique<TGUIProgressMonitor>()) {}

TProgressConvertOutputer::~TProgressConvertOutputer() = default;

void TProgressConvertOutputer::AttachControls(QProgressBar* bar, QLabel* status,
                                              QPlainTextEdit* output, QLabel* percent,
                                              QLabel* message) {
    FOutput = output;
    FMonitor->AttachControls(bar, status, percent, message);
}

// A rejected row's error goes to the log file always, to the output box only for the first
// rows of a run: without an error limit every row could be rejected, and the box would grow
// and repaint with each of them.
void TProgressConvertOutputer::OnStatusError() {
    // Errors 1 to 100 of a run are shown in the box.
    if (FShownErrors < MaxShownErrors) {
        ++FShownErrors;
        // The box says it in the user's terms; the log file keeps the full text.
        const QString shown =
            Status()->UserErrorText.isEmpty() ? Status()->ErrorText : Status()->UserErrorText;
        if (FOutput) {
            FOutput->appendPlainText(shown);
            // Scrolled to the end so that the newest line stays in view.
            FOutput->verticalScrollBar()->setValue(FOutput->verticalScrollBar()->maximum());
        }
        // The base Output is called directly, because this class's Output would put the full text
        // into the box a second time.
        TConvertOutputer::Output(Status()->ErrorText);
        return;
    }
    // The 101st error adds the notice once and lifts the count past 100, so every later error
    // reaches only the base Output.
    if (FShownErrors == MaxShownErrors) {
        ++FShownErrors;
        if (FOutput) FOutput->appendPlainText(MoreErrorsText());
    }
    TConvertOutputer::Output(Status()->ErrorText);
}

QString TProgressConvertOutputer::MoreErrorsText() {
    return QStringLiteral(
        "More rows were rejected than are shown here; the log file and the "
        "reject log list every one.");
}

void TProgressConvertOutputer::OnStatusStart() {
    const TConvertStatus* status = Status();
    // The tick is set before the first Progress, so elapsed time starts at zero.
    FMonitor->StartTick = TickNow();
    FMonitor->SetMax(status->TotalRows);
    FMonitor->SetStep(ProgressStepFor(status->TotalRows, Globals().ProgressStepLimit));
    // Progress(0) passes the step filter, so the bar and the status show at once.
    FMonitor->Progress(0);
}

void TProgressConvertOutputer::OnStatusProgress() {
    FMonitor->Progress(Status()->ConvertedRows);
}

void TProgressConvertOutputer::OnStatusEnd() {
    const TConvertStatus* status = Status();
    // SetMax is repeated with the total as it stands at the end, so a total that was unknown at
    // start is used here if the status now has it.
    FMonitor->SetMax(status->TotalRows);
    FMonitor->Done(status->ConvertedRows);
    // Builds e.g. "500 records,    Elapsed: ...", then the descriptions and the error count, each
    // after ".    ".
    QString text = QString::number(status->ConvertedRows) + u' ' + FMonitor->UnitText +
                   QStringLiteral(",    Elapsed: ") +
                   DurationTextLong(status->EndTick - status->StartTick);
    // The descriptions are added only when both are present.
    if (!status->SourceDesc.isEmpty() && !status->DestDesc.isEmpty())
        text += QStringLiteral(".    ") + status->SourceDesc + QStringLiteral(",    ") +
                status->DestDesc;
    text += QStringLiteral(".    ");
    if (status->ErrorCount > 0)
        text += QString::number(status->ErrorCount) + QStringLiteral(" rows can not convert.");
    FMonitor->SetStatusText(text);
    // This goes through this class's Output, so the summary line lands in the box and in the log.
    Output(text);
    QString notice;
    // The error prefix comes first, then the status message. Either one alone still produces a
    // notice.
    if (!status->ErrorText.isEmpty()) notice = QStringLiteral("Error, please see log.    ");
    notice += status->Message;
    if (!notice.isEmpty()) FMonitor->SetMessage(notice);
}

void TProgressConvertOutputer::Output(const QString& text) {
    if (FOutput) {
        FOutput->appendPlainText(text);
        FOutput->verticalScrollBar()->setValue(FOutput->verticalScrollBar()->maximum());
    }
    TConvertOutputer::Output(text);
}

void TProgressConvertOutputer::Clear() {
    // Resets the error cap, so the next run shows its first 100 errors again.
    FShownErrors = 0;
    if (FOutput) FOutput->clear();
    FMonitor->Clear();
}
