#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <functional>

// Asks the maker's web server whether a newer version exists: at most once a day in the
// background when the interactive tool starts, and whenever the user asks. Only the
// request runs on another thread; the answer reaches the notice on the thread of the
// application's event loop. The server is "UpdateHost" of section "General" in
// "config.ini"; without one nothing is asked and the current version counts as the latest.
class TUpdateCheck {
public:
    struct TAnswer {
        QString Current;  // this version, major.minor ("2.0")
        QString Latest;   // the server's answer; Current when there was none
        bool Newer = false;
        bool Manual = false;  // asked from "Check Update"
        QString Problem;      // why the server gave no answer (empty when it did)
    };

    // This program's version as major.minor, and its full file version ("2.0.0.0").
    static QString CurrentVersion();
    static QString FileVersion();
    // Whether `latest` names a greater version than `current`: both dotted numbers
    // compared part by part as numbers, a missing part being 0; a text that is not such
    // a number ("abc", "3,1", "") never is.
    static bool IsNewer(const QString& latest, const QString& current);

    static QString Host();
    // GET "/versioncheck.php?product=Tavrine2&version=<file version>" on the host: the
    // answer's body (trimmed) when the status is 200, else the current version (and the
    // reason in `problem`). Safe on any thread.
    static QString AskLatest(const QString& host, QString* problem = nullptr);
    // The product page and the update news page on the host.
    static QUrl ProductPage();
    static QUrl UpdateNewsPage();

    // The check at start: "NotNotifyUpdate" (written "False" when missing, and then this is
    // a first run) stops it when true; otherwise the server is asked on a first run or when
    // the last check ("CheckUpdateDate", yyyymmdd) lies more than a day from `now`, either
    // way (a missing date is written as today and is not due). Today's date is written
    // when asking. The notice gets the answer only when it is newer. True when a request
    // was started.
    static bool StartAutomatic(const QDateTime& now = QDateTime::currentDateTime());
    // "Check Update": always asks; the notice gets the answer either way (with the
    // problem when the server could not be asked).
    static void StartManual();
    // Waits for requests still running (ending them early when `cancel`), and delivers
    // their answers that are waiting.
    static void WaitForRequests(bool cancel);

    // "Do not remind me again" ("NotNotifyUpdate": "-1" or "0").
    static bool NotNotifyUpdate();
    static void SetNotNotifyUpdate(bool value);

    // Shows the answer (installed by the front end; without one answers are dropped).
    static std::function<void(const TAnswer&)>& NoticeHook();

private:
    static void Start(bool manual);
};
