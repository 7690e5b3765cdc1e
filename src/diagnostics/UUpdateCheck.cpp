/*
 * Checks over the web for a newer release. StartAutomatic decides from stored settings and
 * config.ini whether a check is due, and Start runs the request on a worker thread. The answer
 * comes back through the event loop to Deliver, which logs problems and calls NoticeHook. Running
 * and CancelFlag are shared between Start and WaitForRequests, which can cancel the workers and
 * then waits for them. Versions compare numerically, part by part.
 */
#include "diagnostics/UUpdateCheck.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QSettings>
#include <QThread>
#include <QUrlQuery>
#include <atomic>

#include "base/UAppConfig.h"
#include "base/ULogger.h"
#include "diagnostics/UWebClient.h"

#ifndef TAVRINE_VERSION_MAJOR
#error "the version comes from the CMake project"
#endif

namespace {

const QString Group = QStringLiteral("Tavrine2/");
const QString NotNotifyKey = Group + QStringLiteral("NotNotifyUpdate");
const QString DateKey = Group + QStringLiteral("CheckUpdateDate");

// Opens user-scope native settings afresh on each call. Every key used here starts with the Group
// prefix.
QSettings Store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvane"));
}

// A Boolean value as the settings hold it: "True"/"False" or a number, non-zero true.
bool BooleanValue(const QString& text) {
    // Case is ignored, so "TRUE" reads as true. The "-1" that SetNotNotifyUpdate writes is true
    // through toInt, and text that is no number reads as 0, which is false.
    const QString value = text.trimmed();
    if (value.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
    if (value.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) return false;
    return value.toInt() != 0;
}

// The numbers of a dotted version; false when the text is not one.
bool ReadVersion(const QString& text, QList<qint64>& parts) {
    const QString version = text.trimmed();
    if (version.isEmpty()) return false;
    for (const QString& part : version.split(u'.')) {
        // At most nine digits per part keeps toLongLong far from overflow. An empty part, as in
        // "1..2" or a trailing dot, makes the whole text not a version.
        if (part.isEmpty() || part.size() > 9) return false;
        for (const QChar c : part)
            if (c < u'0' || c > u'9') return false;
        parts << part.toLongLong();
    }
    return true;
}

// The requests still running (touched on the thread of the event loop only).
QList<QPointer<QThread>>& Running() {
    static QList<QPointer<QThread>> threads;
    return threads;
}

std::atomic<bool>& CancelFlag() {
    // Shared by every worker's WebGet. Start clears it, and WaitForRequests sets it while
    // cancelling.
    static std::atomic<bool> cancel{false};
    return cancel;
}

void Deliver(const TUpdateCheck::TAnswer& answer, const QString& problem) {
    if (!problem.isEmpty()) GlobalLog()->Debug(QStringLiteral("Update check: ") + problem);
    // An automatic check stays silent unless a newer version was found. A manual check always
    // reaches the hook, failures included.
    if (!answer.Manual && !answer.Newer) return;
    if (const auto& notice = TUpdateCheck::NoticeHook()) notice(answer);
}

}  // namespace

QString TUpdateCheck::CurrentVersion() {
    return QStringLiteral("%1.%2").arg(TAVRINE_VERSION_MAJOR).arg(TAVRINE_VERSION_MINOR);
}

QString TUpdateCheck::FileVersion() {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(TAVRINE_VERSION_MAJOR)
        .arg(TAVRINE_VERSION_MINOR)
        .arg(TAVRINE_VERSION_PATCH)
        .arg(TAVRINE_VERSION_TWEAK);
}

bool TUpdateCheck::IsNewer(const QString& latest, const QString& current) {
    // Missing parts count as zero. "1.10" against "1.9" compares 10 with 9 and is newer, while "2"
    // against "2.0.0" is equal and not newer. Text that is not a version on either side gives
    // false.
    QList<qint64> a, b;
    if (!ReadVersion(latest, a) || !ReadVersion(current, b)) return false;
    const qsizetype n = qMax(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 x = i < a.size() ? a[i] : 0;
        const qint64 y = i < b.size() ? b[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

QString TUpdateCheck::Host() {
    return AppConfig().Value(QStringLiteral("General"), QStringLiteral("UpdateHost")).trimmed();
}

QString TUpdateCheck::AskLatest(const QString& host, QString* problem) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("product"), QStringLiteral("Tavrine2"));
    query.addQueryItem(QStringLiteral("version"), FileVersion());
    const QUrl url = WebAddress(host, QStringLiteral("/versioncheck.php"), query);
    // On an invalid URL or a failed request the current version is returned, so IsNewer compares
    // it with itself and finds nothing newer. Only a failed transfer sets `problem`.
    if (!url.isValid()) return CurrentVersion();
    const TWebAnswer answer = WebGet(url, &CancelFlag());
    if (!answer.Ok()) {
        if (problem) *problem = answer.Problem();
        return CurrentVersion();
    }
    return QString::fromUtf8(answer.Body).trimmed();
}

QUrl TUpdateCheck::ProductPage() {
    return WebAddress(Host(), QStringLiteral("/tavrine2.html"));
}

QUrl TUpdateCheck::UpdateNewsPage() {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("product"), QStringLiteral("Tavrine2"));
    return WebAddress(Host(), QStringLiteral("/update_news.php"), query);
}

bool TUpdateCheck::NotNotifyUpdate() {
    return BooleanValue(Store().value(NotNotifyKey).toString());
}

void TUpdateCheck::SetNotNotifyUpdate(bool value) {
    // True is written as "-1", which BooleanValue reads back as true through toInt.
    Store().setValue(NotNotifyKey, value ? QStringLiteral("-1") : QStringLiteral("0"));
}

std::function<void(const TUpdateCheck::TAnswer&)>& TUpdateCheck::NoticeHook() {
    static std::function<void(const TAnswer&)> hook;
    return hook;
}

bool TUpdateCheck::StartAutomatic(const QDateTime& now) {
    QSettings store = Store();
    // 1.-3. Not wanted.
    bool firstRun = false;
    // The first run stores "False" so that later runs find the key, and firstRun then forces a
    // check even though no date is stored yet.
    if (!store.contains(NotNotifyKey)) {
        store.setValue(NotNotifyKey, QStringLiteral("False"));
        firstRun = true;
    }
    if (BooleanValue(store.value(NotNotifyKey).toString())) return false;
    // Switched off in the settings (config.ini).
    if (AppConfig().Value(QStringLiteral("General"), QStringLiteral("CheckUpdate")) ==
        QLatin1String("0"))
        return false;
    // 4. Due: the last check more than a day away (a missing date is today).
    const QString today = now.date().toString(QStringLiteral("yyyyMMdd"));
    const QString last = store.value(DateKey).toString();
    bool due = false;
    // A missing date stores today and is not due, so without a first run nothing is checked until
    // a day later.
    if (last.isEmpty()) {
        store.setValue(DateKey, today);
    } else {
        const QDate date = QDate::fromString(last, QStringLiteral("yyyyMMdd"));
        // A stored date two days earlier is about 48 hours from that date's midnight, which is
        // over 24 hours, so a check is due. qAbs makes a future date due as well, and an
        // unreadable date is due at once.
        due = !date.isValid() || qAbs(QDateTime(date, QTime(0, 0)).secsTo(now)) > 24 * 60 * 60;
    }
    if (!firstRun && !due) return false;
    // Without a host no request is made, and no check runs until a host is set.
    if (Host().isEmpty()) return false;
    // Written before asking, so that a second start while the first asks does not ask too.
    store.setValue(DateKey, today);
    Start(false);
    return true;
}

void TUpdateCheck::StartManual() {
    if (Host().isEmpty()) return;
    // A manual check also stores today's date, which holds off the next automatic check for more
    // than a day.
    Store().setValue(DateKey, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    Start(true);
}

void TUpdateCheck::Start(bool manual) {
    // Without an application object there is no event loop to deliver the answer on, so nothing
    // starts.
    if (!QCoreApplication::instance()) return;
    // Cleared before the request so that a cancel still set from earlier does not end this request
    // at once.
    CancelFlag() = false;
    InitWebClient();
    const QString host = Host();
    // Only the request runs on the other thread; the answer is logged and shown on the
    // thread of the event loop.
    QThread* thread = QThread::create([host, manual] {
        TAnswer answer;
        answer.Current = CurrentVersion();
        answer.Manual = manual;
        QString problem;
        answer.Latest = AskLatest(host, &problem);
        // A failed request never counts as newer, whatever Latest holds.
        answer.Newer = problem.isEmpty() && IsNewer(answer.Latest, answer.Current);
        answer.Problem = problem;
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [answer, problem] { Deliver(answer, problem); }, Qt::QueuedConnection);
    });
    // The thread deletes itself once finished. Its QPointer in Running then turns null, and null
    // entries are pruned before each new thread is added.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    Running().removeIf([](const QPointer<QThread>& t) { return t.isNull(); });
    Running() << thread;
    thread->start();
}

void TUpdateCheck::WaitForRequests(bool cancel) {
    if (cancel) CancelFlag() = true;
    // A finished thread returns from wait at once. A running one may end sooner when the flag is
    // set, since its WebGet gets that flag.
    for (const QPointer<QThread>& thread : Running())
        if (thread) thread->wait();
    Running().removeIf([](const QPointer<QThread>& t) { return t.isNull(); });
    // Reset so the flag does not stay set after the wait.
    if (cancel) CancelFlag() = false;
}
