/*
 * Runs each job's work on a QThread of its own and keeps a program-wide list of running jobs.
 * Start creates the thread and lists the job. Events queued by the work reach the window's thread
 * through EventsWaiting and DeliverEvents, at most every 40 ms. The thread's finished signal
 * brings ThreadEnded, which joins the thread, shows the last events, unlists the job, emits
 * Finished, and emits AllEnded once the list is empty. Stop calls the stop function now and then
 * again every second; the AfterAsking helpers ask, stop and wait.
 */
#include "ui/common/UBackgroundJob.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "base/UException.h"
#include "base/ULogger.h"
#include "ui/common/UMessageService.h"

namespace {
// Events are shown at most this often (milliseconds).
constexpr int DeliveryInterval = 40;
// A stopped job is asked to stop again this often until it has ended.
constexpr int StopRepeat = 1000;

// Built on first use; a job is listed from Start until its thread has ended or the job is
// destroyed.
QList<TBackgroundJob*>& Jobs() {
    static QList<TBackgroundJob*> jobs;
    return jobs;
}
}  // namespace

TBackgroundJobNotifier* TBackgroundJob::Notifier() {
    static TBackgroundJobNotifier notifier;
    return &notifier;
}

TBackgroundJob::TBackgroundJob(const QString& what, QObject* parent)
    : QObject(parent), FWhat(what) {
    FDeliverTimer = new QTimer(this);
    FDeliverTimer->setSingleShot(true);
    connect(FDeliverTimer, &QTimer::timeout, this, &TBackgroundJob::DeliverEvents);
    FStopAgain = new QTimer(this);
    FStopAgain->setInterval(StopRepeat);
    connect(FStopAgain, &QTimer::timeout, this, [this] {
        // Repeats only while a thread exists and a stop function was given.
        if (FThread && FStop) FStop();
    });
    // Called on the work's thread: the window's thread is told through its event queue
    // (an event for a job that is gone by then is dropped with it).
    FEvents.Wake = [this] {
        QMetaObject::invokeMethod(this, &TBackgroundJob::EventsWaiting, Qt::QueuedConnection);
    };
    // The clock starts at construction, so the first events may be shown at once.
    FLastDelivery.start();
}

TBackgroundJob::~TBackgroundJob() {
    if (FThread) {
        // Without a stop function, the destructor waits for the work to end on its own.
        if (FStop) FStop();
        // The thread is joined before this object and its events go away.
        FThread->wait();
        delete FThread;
        FThread = nullptr;
        Jobs().removeAll(this);
        // When the destroyed job was the last one, AllEnded follows here too; Finished is not
        // emitted.
        if (Jobs().isEmpty()) Q_EMIT Notifier()->AllEnded();
    }
}

bool TBackgroundJob::Start(std::function<void()> work, std::function<void()> stop) {
    // A second Start while running is refused; the old error is cleared only for a new run.
    if (FThread) return false;
    FError = nullptr;
    FStop = std::move(stop);
    FStopping = false;
    FThread = QThread::create([this, work = std::move(work)] {
        try {
            work();
        } catch (const std::exception& e) {
            GlobalLog()->Debug(FWhat + QStringLiteral(" ended with an error: ") +
                               ExceptionMessage(e));
            // The error is kept as an exception_ptr for the window's thread, where RethrowError
            // raises it.
            FError = std::current_exception();
        } catch (...) {
            FError = std::current_exception();
        }
    });
    FThread->setObjectName(FWhat);
    // The connection is queued, so ThreadEnded runs on this object's thread, not on the ending
    // thread.
    connect(FThread, &QThread::finished, this, &TBackgroundJob::ThreadEnded, Qt::QueuedConnection);
    // The job counts as running from here, before its thread has started.
    Jobs().append(this);
    FThread->start();
    return true;
}

void TBackgroundJob::Stop() {
    if (!FThread) return;
    // FStopping lets StopAfterAsking skip its question for a job that has already been stopped.
    FStopping = true;
    if (FStop) FStop();
    // The repeat timer calls the stop function every 1000 ms until ThreadEnded stops it.
    if (!FStopAgain->isActive()) FStopAgain->start();
}

void TBackgroundJob::EventsWaiting() {
    // A few dozen times a second: what comes meanwhile waits (progress replaced by newer).
    if (FDeliverTimer->isActive()) return;
    const qint64 since = FLastDelivery.elapsed();
    // For example, 15 ms after the last delivery the timer is set for 25 ms; after 40 ms or more,
    // delivery happens at once.
    if (since >= DeliveryInterval)
        DeliverEvents();
    else
        FDeliverTimer->start(int(DeliveryInterval - since));
}

void TBackgroundJob::DeliverEvents() {
    // DeliverEvents is also called directly, so the timer is stopped to keep a pending timeout
    // from delivering again.
    FDeliverTimer->stop();
    FLastDelivery.restart();
    FEvents.Deliver();
}

void TBackgroundJob::ThreadEnded() {
    // There is nothing to do once the thread has been cleared.
    if (!FThread) return;
    // The thread said "finished" just before its very end: it is waited for.
    FThread->wait();
    delete FThread;
    FThread = nullptr;
    FStopAgain->stop();
    // The last events, then the end.
    DeliverEvents();
    Jobs().removeAll(this);
    Q_EMIT Finished();
    // Finished comes before AllEnded, and the list is checked only after this job was removed.
    if (Jobs().isEmpty()) Q_EMIT Notifier()->AllEnded();
}

void TBackgroundJob::Wait() {
    if (!FThread) return;
    QEventLoop loop;
    // The connection is made before the second thread check, so a Finished cannot slip by unseen.
    const QMetaObject::Connection done =
        connect(this, &TBackgroundJob::Finished, &loop, &QEventLoop::quit);
    // User input is held back while waiting, but timers and queued calls, ThreadEnded among them,
    // still run.
    if (FThread) loop.exec(QEventLoop::ExcludeUserInputEvents);
    disconnect(done);
}

void TBackgroundJob::RethrowError() {
    if (!FError) return;
    // The error is cleared before it is raised, so it is raised only once.
    std::exception_ptr error = std::exchange(FError, nullptr);
    std::rethrow_exception(error);
}

QList<TBackgroundJob*> TBackgroundJob::Running() {
    return Jobs();
}

QString TBackgroundJob::StopQuestion(const QList<TBackgroundJob*>& jobs, const QString& action) {
    QStringList names;
    for (TBackgroundJob* job : jobs)
        if (!names.contains(job->What())) names << job->What();
    QString subject;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0) subject += i + 1 == names.size() ? QStringLiteral(" and ") : QStringLiteral(", ");
        // Only the first name keeps its capital: "The import, the query and the check".
        subject += i == 0 ? names[i] : names[i].left(1).toLower() + names[i].mid(1);
    }
    // Singular or plural follows the number of jobs, not the number of distinct names.
    const bool several = jobs.size() > 1;
    return subject + (several ? QStringLiteral(" are") : QStringLiteral(" is")) +
           QStringLiteral(" still running. Stop ") +
           (several ? QStringLiteral("them") : QStringLiteral("it")) + QStringLiteral(" and ") +
           action + u'?';
}

bool TBackgroundJob::StopAllAfterAsking(const QString& action) {
    const QList<TBackgroundJob*> jobs = Running();
    if (jobs.isEmpty()) return true;
    if (!Messages().AskYesNo(StopQuestion(jobs, action))) return false;
    // QPointer is used because a job may be deleted while an earlier one is waited for, since
    // events run during Wait.
    QList<QPointer<TBackgroundJob>> waiting;
    for (TBackgroundJob* job : jobs) {
        // Every job is asked to stop before any is waited for, so they wind down together.
        job->Stop();
        waiting << job;
    }
    for (const QPointer<TBackgroundJob>& job : waiting)
        if (job) job->Wait();
    return true;
}

bool TBackgroundJob::StopAfterAsking(const QString& action) {
    if (!IsRunning()) return true;
    // A job stopped by the user already is only waited for.
    if (!FStopping && !Messages().AskYesNo(StopQuestion({this}, action))) return false;
    Stop();
    Wait();
    return true;
}
