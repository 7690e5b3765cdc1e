#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

#include "engine/URunEvents.h"

class QThread;
class QTimer;

// Long work of a window (an import, a check, a query, a download, sending a report) on a
// thread of its own, so that the window and the rest of the program answer while it runs.
// The work tells the window what happens through Events(): closures queued on the work's
// thread and run on the window's thread, a few dozen times a second at most. Stop asks the
// work to end (its stop function sets its flags and cancels a statement running; it is
// called again every second until the work has ended, so that a statement that began
// after the first request is cut short too). Finished comes on the window's thread once
// the work has ended and its last events were shown; an error the work raised is kept
// (Error) for the window to report.
//
// Every job that runs is known (Running): whatever would free what a job uses (closing
// its window, Logoff, Exit) asks first, then stops the jobs and waits for them.
class TBackgroundJob : public QObject {
    Q_OBJECT
public:
    // `what` names the work in questions ("The import", "The query").
    explicit TBackgroundJob(const QString& what, QObject* parent = nullptr);
    // A job still running is stopped and waited for (its last events are not shown).
    ~TBackgroundJob() override;

    const QString& What() const { return FWhat; }
    TRunEvents* Events() { return &FEvents; }

    // Runs `work` on a new thread; `stop` is what Stop calls (from the window's thread).
    // False when the job runs already.
    bool Start(std::function<void()> work, std::function<void()> stop);
    bool IsRunning() const { return FThread != nullptr; }
    bool IsStopping() const { return FStopping; }
    void Stop();
    // Waits until the job has ended and Finished was emitted, the window's events going
    // on meanwhile. Nothing when it does not run.
    void Wait();
    // The error the last run raised, if any.
    std::exception_ptr Error() const { return FError; }
    // Raises the error of the last run, if any, once.
    void RethrowError();

    // The jobs running now.
    static QList<TBackgroundJob*> Running();
    static bool AnyRunning() { return !Running().isEmpty(); }
    // Nothing runs (true at once), or the user agrees to stop what runs, asked "<What> is
    // still running. Stop it and <action>?": then every job is stopped and waited for;
    // true. False when the user lets them run.
    static bool StopAllAfterAsking(const QString& action);
    // The question above for the jobs given.
    static QString StopQuestion(const QList<TBackgroundJob*>& jobs, const QString& action);
    // The same for one job: true when it does not run or was stopped and has ended.
    bool StopAfterAsking(const QString& action);

    // Tells when the last job running has ended.
    static class TBackgroundJobNotifier* Notifier();

Q_SIGNALS:
    void Finished();

private:
    void EventsWaiting();
    void DeliverEvents();
    void ThreadEnded();

    QString FWhat;
    TRunEvents FEvents;
    QThread* FThread = nullptr;
    std::function<void()> FStop;
    std::exception_ptr FError;
    bool FStopping = false;
    QTimer* FDeliverTimer = nullptr;
    QTimer* FStopAgain = nullptr;
    QElapsedTimer FLastDelivery;
};

// The notifier of TBackgroundJob: AllEnded once no job runs any more.
class TBackgroundJobNotifier : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void AllEnded();
};
