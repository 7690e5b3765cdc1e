#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "tasks/UTaskTrigger.h"

// One scheduled task of this program: an entry of the user's crontab, written as two
// lines, a comment that marks it and carries its name, creator and comment, and the cron
// line itself (commented out while the task is disabled):
//
//   # Tavrine2 task: name="Nightly orders" creator="ann" comment="From the shop's export"
//   30 2 * * * touch '/home/ann/.local/share/Tavrine2/tasks/3f2a.lastrun' 2>/dev/null; cd
//   '/home/ann/jobs' && LANG='de_DE.UTF-8' '/home/ann/jobs/orders.sh'
//
// The command records the start in a stamp file (the last run time), goes to the working
// directory, sets the locale of the session that made it, and starts the application with
// its arguments. Every value is one single-quoted shell word, and every "%" (which cron
// reads as a line break) stands outside the quotes escaped for cron, so no path or
// argument can change what runs.
class TTaskItem {
public:
    QString Name;
    QString Creator;
    QString Comment;
    QString ApplicationName;  // absolute path
    QStringList Arguments;
    QString WorkingDirectory;
    // "NAME=value" set before the application starts (the locale of the session that
    // made the task).
    QStringList Environment;
    // Touched at every start; its time is the last run time (empty: none kept).
    QString StampFile;
    // The time part of the cron line: "30 2 * * *", "@reboot".
    QString CronTime = QStringLiteral("0 0 * * *");
    bool Enabled = true;
    // The command of an entry whose line this program did not write in its own form (the
    // user edited it): kept as the crontab has it, and run as cron would run it.
    QString RawCommand;

    // Read from the stamp file when the crontab is read; invalid: never ran.
    QDateTime LastRunTime;

    // The trigger its time part says exactly; false when there is none.
    bool GetTrigger(TTaskTrigger& trigger) const;
    void SetTrigger(const TTaskTrigger& trigger) { CronTime = trigger.CronTime(); }

    // The arguments as one text, split again as a command line is: blanks separate,
    // double quotes group, a tripled double quote is a literal one.
    QString Parameters() const;
    void SetParameters(const QString& parameters);

    // Why the task cannot be written as it is (empty when it can): a missing name or
    // application, a relative path, a control character (a line break would add crontab
    // lines), a time part cron refuses, a command longer than cron takes.
    QString Check() const;

    // The command that "sh -c" runs.
    QString ShellCommand() const;
    // The two crontab lines, each ending in "\n".
    QByteArray CrontabLines() const;
    // The task of a marker line and the cron line after it; false when they are not an
    // entry of this program.
    static bool FromCrontabLines(const QByteArray& marker, const QByteArray& line, TTaskItem& task);
    static bool IsMarker(const QByteArray& line);

    // The schedule: the trigger's description, or the cron text when the time part says
    // something no trigger says.
    QString ScheduleText() const;
    // Invalid when cron will not start it (disabled, at system start, a day that never
    // comes).
    QDateTime NextRunTime(const QDateTime& now) const;
    // The run times as the list shows them: a date and time, "At system start", "Never".
    QString NextRunText(const QDateTime& now) const;
    static QString RunTimeText(const QDateTime& time);
    // "Disabled", "Has not run" or "Ready".
    QString StatusText() const;
};

// A text as one single-quoted shell word, with every "%" outside the quotes.
QString ShellWord(const QString& text);
// Whether the text holds a control character (a line break, a tab, ...).
bool HasControlCharacter(const QString& text);
