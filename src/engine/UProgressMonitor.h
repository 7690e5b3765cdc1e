#pragma once

#include <QString>

#include "base/UObject.h"

// Durations in milliseconds as "hh:mm:ss.zzz" (long form) and "hh:mm:ss" (short form,
// rounded to the nearest second).
QString DurationTextLong(double milliseconds);
QString DurationTextShort(double milliseconds);

// Rows between two progress updates of an item with total rows: about a hundred
// updates, never more than limit rows apart (1 under 100 rows, 10 under 1000, 100 up
// to 9999).
qint64 ProgressStepFor(qint64 totalRows, qint64 limit);

// Shows the progress of a count towards a total (a progress bar and labels in the GUI).
class TProgressMonitor : public TObject {
public:
    double StartTick = 0;  // milliseconds of the tick counter (TickNow)
    qint64 Step = 1;       // progress is shown at multiples of Step
    QString UnitText;

    virtual void SetMax(qint64 total) = 0;  // -1: unknown
    virtual void Progress(qint64 count) = 0;
    virtual void Done(qint64 count) = 0;
    virtual void Clear() = 0;
    virtual void SetMessage(const QString& text) = 0;
    virtual void SetStatusText(const QString& text) = 0;
    // Status text + four blanks + text.
    virtual void AppendStatus(const QString& text) {}

    // 0 is taken as 1.
    void SetStep(qint64 step) { Step = step < 1 ? 1 : step; }
};

// A monitor that shows nothing (a download in command-line mode, ...).
class TMockProgressMonitor : public TProgressMonitor {
public:
    void SetMax(qint64) override {}
    void Progress(qint64) override {}
    void Done(qint64) override {}
    void Clear() override {}
    void SetMessage(const QString&) override {}
    void SetStatusText(const QString&) override {}
};
