#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "tasks/UTaskItem.h"

// The scheduled tasks of this program in a user's crontab, read and written through the
// "crontab" program. Every change reads the crontab again, changes only this program's
// entries and installs the whole new text at once: when installing fails, the crontab
// stays as it was (an entry being replaced is kept). Lines the program did not write are
// kept byte for byte.
class TTaskScheduler {
public:
    // The crontab of `user` ("crontab -u", which needs root), or the user's own when empty.
    explicit TTaskScheduler(QString user = DefaultUser());

    // The user whose crontab a scheduler made without one uses (empty: the own).
    static QString& DefaultUser();
    // The program that reads and installs crontabs.
    static QString& CrontabProgram();

    // Reads the crontab again ("no crontab for ..." is an empty list); raises an error
    // with the crontab program's message when it cannot be read.
    void Refresh();
    // The tasks of the last Refresh (or change), in the crontab's order, last run times
    // read from their stamp files.
    const QList<TTaskItem>& Tasks() const { return FTasks; }
    // The task of that name from the last Refresh; none when it does not exist.
    std::optional<TTaskItem> Activate(const QString& name) const;

    // Writes the task in place of the entry named `replacing` (empty: the task's own
    // name), or adds it. Raises an error naming the reason when the task cannot be
    // written or the crontab cannot be installed; nothing is changed then.
    void Save(const TTaskItem& task, const QString& replacing = QString());
    // Deletes the tasks of these names in one change; answers the names that were there.
    QStringList Delete(const QStringList& names);
    void SetEnabled(const QString& name, bool enabled);
    // Starts the task's command now, as cron would ("sh -c" in the working directory),
    // without waiting for it.
    void Run(const TTaskItem& task) const;

    const QString& User() const { return FUser; }
    // The computer the tasks run on.
    static QString TargetComputer();
    // The name of the user running this program.
    static QString CurrentUserName();

    // A new task for an application with the defaults: the application's folder as
    // working directory, the current user as creator, the locale of this session, a stamp
    // file for the last run time, and `parameters` as its arguments (for this program's
    // own executable the task name is added as a last argument).
    static TTaskItem NewTask(const QString& name, const QString& application,
                             const QString& parameters = QString());
    // The arguments of a task: `parameters` split as a command line; for this program's
    // own executable also the task's name.
    static QStringList ArgumentsFor(const QString& application, const QString& parameters,
                                    const QString& name);
    // The locale variables of this session (LANG, LC_ALL, LC_*), as "NAME=value"; cron
    // starts tasks with the system's locale, in which dates and numbers may read
    // otherwise. "LANG=C.UTF-8" when none is set.
    static QStringList LocaleEnvironment();
    // The stamp file of a task name in the application data folder.
    static QString StampFileFor(const QString& name);

private:
    QByteArray ReadCrontab() const;
    void InstallCrontab(const QByteArray& text) const;
    void Load(const QByteArray& text);
    QStringList UserArguments() const;

    QString FUser;
    QList<TTaskItem> FTasks;
};
