/*
 * Drives a progress bar and three labels from the counts a run reports: SetMax sets the total or
 * marks it unknown with -1, Progress updates the bar, percent and status text only at multiples of
 * Step, and Done sets the final position. Each control is held by a guarded pointer, and every
 * write checks it, so a control that is missing or already destroyed is skipped. StartTick has to
 * be set before Progress, because the elapsed and remaining times are measured from it.
 */
#include "ui/wizard/execution/UGUIProgressMonitor.h"

#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <climits>

#include "engine/UConvertStatus.h"

namespace {
// Clamps a 64-bit count into 0..INT_MAX, because QProgressBar takes int. For example, -5 gives 0
// and 3000000000 gives INT_MAX.
int ToInt(qint64 n) {
    return int(qBound(qint64(0), n, qint64(INT_MAX)));
}

// Sets the tooltip as well, so text cut off by a narrow label can still be read in full.
void SetLabel(QLabel* label, const QString& text) {
    if (!label) return;
    label->setText(text);
    label->setToolTip(text);
}
}  // namespace

void TGUIProgressMonitor::AttachControls(QProgressBar* bar, QLabel* status, QLabel* percent,
                                         QLabel* message) {
    FBar = bar;
    FStatus = status;
    FPercent = percent;
    FMessage = message;
    if (FMessage) {
        QPalette palette = FMessage->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        FMessage->setPalette(palette);
    }
    UnitText = QStringLiteral("records");
    Clear();
}

void TGUIProgressMonitor::SetMax(qint64 total) {
    MaxUnknown = total == -1;
    // A maximum of 0 puts QProgressBar into its busy mode, and SetPosition then raises it as
    // counts arrive.
    if (FBar) FBar->setMaximum(MaxUnknown ? 0 : ToInt(total));
    Max = total;
}

void TGUIProgressMonitor::SetPosition(qint64 count) {
    if (!FBar) return;
    // With no known total, the maximum follows at count+1, so the bar is never full while rows
    // still come. For example, count 41 gives maximum 42.
    if (MaxUnknown) FBar->setMaximum(ToInt(count + 1));
    // The value is clamped to the bar's range, because QProgressBar ignores a value outside it, as
    // a count past a known total would be.
    FBar->setValue(qBound(0, ToInt(count), FBar->maximum()));
}

void TGUIProgressMonitor::ShowPercent(qint64 count) {
    // This is called only when Max > 0, so the divisor is never zero. For example, 250 of 1000
    // shows "25 %".
    SetLabel(FPercent, QString::asprintf("%.0f %%", double(count) * 100.0 / double(Max)));
}

void TGUIProgressMonitor::Progress(qint64 count) {
    // Counts between steps are dropped to limit repaints. 0 is a multiple of any step, so the call
    // made at the start always shows.
    if (count % Step != 0) return;
    SetPosition(count);
    QString totalText;
    if (Max > 0) {
        ShowPercent(count);
        totalText = QString::number(Max);
    } else {
        // With an unknown total, the status reads e.g. "12 records / > 12 records".
        totalText = QStringLiteral("> ") + QString::number(count);
    }
    // Remaining extrapolates the pace so far: 250 of 1000 rows after 10 s gives 10 / 0.25 - 10 =
    // 30 s.
    const double elapsed = TickNow() - StartTick;
    // The time still to go at the pace so far (none to tell before the first row).
    const double remaining =
        count != 0 && Max > 0 ? elapsed / (double(count) / double(Max)) - elapsed : 0;
    SetStatusText(QString::number(count) + u' ' + UnitText + QStringLiteral(" / ") + totalText +
                  u' ' + UnitText + QStringLiteral("    Elapsed: ") + DurationTextShort(elapsed) +
                  QStringLiteral("    Remaining: ") + DurationTextShort(remaining));
}

void TGUIProgressMonitor::Done(qint64 count) {
    SetPosition(count);
    // With an unknown total, the maximum ends equal to the count, so the finished bar shows full.
    if (MaxUnknown && FBar) FBar->setMaximum(ToInt(count));
    if (Max > 0) ShowPercent(count);
}

void TGUIProgressMonitor::Clear() {
    if (FBar) FBar->setValue(0);
    SetLabel(FStatus, QString());
    SetLabel(FPercent, QString());
    SetLabel(FMessage, QString());
}

void TGUIProgressMonitor::SetMessage(const QString& text) {
    SetLabel(FMessage, text);
}

void TGUIProgressMonitor::SetStatusText(const QString& text) {
    SetLabel(FStatus, text);
}

void TGUIProgressMonitor::AppendStatus(const QString& text) {
    // Appends after four spaces to the current text. With no status label, the text is built from
    // empty and then dropped by SetLabel.
    SetLabel(FStatus, (FStatus ? FStatus->text() : QString()) + QStringLiteral("    ") + text);
}
