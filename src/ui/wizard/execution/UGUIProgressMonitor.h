#pragma once

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include "engine/UProgressMonitor.h"

// The progress of a count towards a total on a page: a progress bar, a percent label, a
// status label ("12 records / 100 records    Elapsed: ...    Remaining: ...") and a
// message label in blue for notices. A run on a thread of its own reaches it through
// queued events (TQueuedConvertOutputer), on the window's thread.
class TGUIProgressMonitor : public TProgressMonitor {
public:
    // Any control may be null. UnitText becomes "records"; everything is cleared.
    void AttachControls(QProgressBar* bar, QLabel* status, QLabel* percent, QLabel* message);

    qint64 Max = 0;
    bool MaxUnknown = false;

    // -1: the total is unknown; the bar then stays one ahead of the position.
    void SetMax(qint64 total) override;
    // Shown only at multiples of Step (0 included).
    void Progress(qint64 count) override;
    void Done(qint64 count) override;
    void Clear() override;
    void SetMessage(const QString& text) override;
    void SetStatusText(const QString& text) override;
    void AppendStatus(const QString& text) override;

    QProgressBar* Bar() const { return FBar; }
    QLabel* StatusLabel() const { return FStatus; }
    QLabel* PercentLabel() const { return FPercent; }
    QLabel* MessageLabel() const { return FMessage; }

private:
    void SetPosition(qint64 count);
    void ShowPercent(qint64 count);

    QPointer<QProgressBar> FBar;
    QPointer<QLabel> FStatus;
    QPointer<QLabel> FPercent;
    QPointer<QLabel> FMessage;
};
