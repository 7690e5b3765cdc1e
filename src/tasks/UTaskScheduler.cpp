/*
 * Reads, edits and installs a user's crontab through the crontab program, and keeps this program's
 * tasks as they were last loaded. Each change (Save, Delete, SetEnabled) re-reads the installed
 * crontab and edits it with TCrontab. It then installs the whole text from a temporary file and
 * reloads the task list from that same text, so other lines and changes made by others since the
 * last load are kept. Load takes each task's last run time from its stamp file's modification
 * time. Static helpers build new tasks with absolute paths, the creator, the session's locale and
 * a stamp file named after the task.
 */
#include "tasks/UTaskScheduler.h"

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryFile>

#include "base/UAppFolders.h"
#include "base/UException.h"
#include "base/UFileWrite.h"
#include "base/ULogger.h"
#include "tasks/UCrontab.h"

namespace {

// How long the crontab program may take.
const int CrontabTimeoutMs = 30000;

struct TCrontabRun {
    int ExitCode = -1;
    QByteArray Out;
    QString Err;
};

TCrontabRun RunCrontab(const QStringList& arguments, const QString& what) {
    QProcess process;
    // CrontabProgram is read at every run, so a program set through its reference is used from the
    // next call on.
    process.start(TTaskScheduler::CrontabProgram(), arguments);
    if (!process.waitForStarted(CrontabTimeoutMs))
        throw Exception(QStringLiteral("Cannot ") + what + QStringLiteral(": the program \"") +
                        TTaskScheduler::CrontabProgram() +
                        QStringLiteral("\" could not be started (is cron installed?): ") +
                        process.errorString());
    // Nothing is written to the program; closing its input keeps it from waiting for any.
    process.closeWriteChannel();
    if (!process.waitForFinished(CrontabTimeoutMs)) {
        // The process is killed and waited for before the throw, so no child is left running.
        process.kill();
        process.waitForFinished();
        throw Exception(QStringLiteral("Cannot ") + what + QStringLiteral(": \"") +
                        TTaskScheduler::CrontabProgram() + QStringLiteral("\" did not end."));
    }
    TCrontabRun run;
    // A crash counts as exit code -1, which every caller treats as a failure.
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = process.readAllStandardOutput();
    run.Err = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return run;
}

}  // namespace

TTaskScheduler::TTaskScheduler(QString user) : FUser(std::move(user)) {}

// Returned by reference so that callers can set it; one value for the whole process.
QString& TTaskScheduler::DefaultUser() {
    static QString user;
    return user;
}

QString& TTaskScheduler::CrontabProgram() {
    static QString program = QStringLiteral("crontab");
    return program;
}

QStringList TTaskScheduler::UserArguments() const {
    // Without a user, no -u is passed, and crontab acts on the user running this program.
    if (FUser.isEmpty()) return {};
    return {QStringLiteral("-u"), FUser};
}

QByteArray TTaskScheduler::ReadCrontab() const {
    const TCrontabRun run =
        RunCrontab(UserArguments() << QStringLiteral("-l"), QStringLiteral("read the crontab"));
    if (run.ExitCode == 0) return run.Out;
    // A user without a crontab has no tasks.
    if (run.Err.contains(QStringLiteral("no crontab for"))) return QByteArray();
    throw Exception(QStringLiteral("Cannot read the crontab: ") +
                    (run.Err.isEmpty()
                         ? QStringLiteral("exit code ") + QString::number(run.ExitCode)
                         : run.Err));
}

void TTaskScheduler::InstallCrontab(const QByteArray& text) const {
    // 1. The whole new text in a file first: the crontab program installs a file at once,
    // and only a complete one.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/tavrine2-crontab-XXXXXX"));
    if (!file.open())
        throw Exception(QStringLiteral("Cannot write the crontab: ") + file.errorString());
    // The temporary file only supplies a unique name here. It deletes the file when it goes out of
    // scope, which is after crontab has read it.
    file.close();
    // Unbuffered, so that a failing write says why.
    QFile out(file.fileName());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !WriteFully(out, text))
        throw Exception(QStringLiteral("Cannot write the crontab: ") + FileWriteError(out));
    out.close();
    // 2. Install it; a refusal leaves the installed crontab as it was.
    const TCrontabRun run =
        RunCrontab(UserArguments() << file.fileName(), QStringLiteral("write the crontab"));
    // Any exit code other than 0, including -1 for a crash, is a refusal.
    if (run.ExitCode != 0)
        throw Exception(QStringLiteral("Cannot write the crontab: ") +
                        (run.Err.isEmpty()
                             ? QStringLiteral("exit code ") + QString::number(run.ExitCode)
                             : run.Err));
}

void TTaskScheduler::Load(const QByteArray& text) {
    TCrontab crontab;
    crontab.Parse(text);
    FTasks = crontab.Tasks();
    for (TTaskItem& task : FTasks) {
        const QFileInfo stamp(task.StampFile);
        // A missing or unset stamp leaves LastRunTime invalid, which shows as "Has not run".
        if (!task.StampFile.isEmpty() && stamp.exists()) task.LastRunTime = stamp.lastModified();
    }
}

void TTaskScheduler::Refresh() {
    // A failing read throws before Load, leaving the previous list in place.
    Load(ReadCrontab());
}

std::optional<TTaskItem> TTaskScheduler::Activate(const QString& name) const {
    for (const TTaskItem& task : FTasks)
        if (SameTaskName(task.Name, name)) return task;
    return std::nullopt;
}

void TTaskScheduler::Save(const TTaskItem& task, const QString& replacing) {
    const QString problem = task.Check();
    // Checked before the crontab is read, so an invalid task changes nothing.
    if (!problem.isEmpty()) throw Exception(problem);
    TCrontab crontab;
    crontab.Parse(ReadCrontab());
    // With no old name given, an entry of the task's own name is the one replaced.
    const QString replaced = replacing.isEmpty() ? task.Name : replacing;
    const TTaskItem* old = crontab.Find(replaced);
    // Copied before Put, which can erase blocks and so move what the pointer refers to.
    const QString oldStamp = old ? old->StampFile : QString();
    crontab.Put(task, replaced);
    // The stamp folder must exist before cron first runs the entry, or touch cannot create the
    // file; this mkpath's result is not checked.
    if (!task.StampFile.isEmpty()) QDir().mkpath(QFileInfo(task.StampFile).absolutePath());
    const QByteArray text = crontab.Text();
    InstallCrontab(text);
    // A stamp left by a deleted task of the same name is not this task's last run; the
    // stamp of a renamed task's old name is no one's.
    if (oldStamp != task.StampFile) {
        // This runs only after a successful install, since a failed one throws first. Renaming A
        // to B removes any stamp left at B's path and A's stamp, which no entry uses any more.
        if (!task.StampFile.isEmpty()) QFile::remove(task.StampFile);
        if (!oldStamp.isEmpty()) QFile::remove(oldStamp);
    }
    GlobalLog()->Info(QStringLiteral("Scheduled task saved: ") + task.Name);
    // Reloaded from the text just installed, without running crontab again.
    Load(text);
}

QStringList TTaskScheduler::Delete(const QStringList& names) {
    TCrontab crontab;
    crontab.Parse(ReadCrontab());
    QStringList deleted, stamps;
    for (const QString& name : names) {
        // The stamp is taken before Remove, whose erase makes the pointer unusable; a name that is
        // not found, or is given a second time, adds nothing.
        if (const TTaskItem* task = crontab.Find(name)) stamps << task->StampFile;
        if (crontab.Remove(name)) deleted << name;
    }
    // When no name matched, nothing is installed and the list is not reloaded.
    if (!deleted.isEmpty()) {
        const QByteArray text = crontab.Text();
        InstallCrontab(text);
        for (const QString& stamp : stamps)
            if (!stamp.isEmpty()) QFile::remove(stamp);
        GlobalLog()->Info(QStringLiteral("Scheduled tasks deleted: ") +
                          deleted.join(QStringLiteral(", ")));
        Load(text);
    }
    return deleted;
}

void TTaskScheduler::SetEnabled(const QString& name, bool enabled) {
    TCrontab crontab;
    crontab.Parse(ReadCrontab());
    const TTaskItem* found = crontab.Find(name);
    if (!found)
        throw Exception(QStringLiteral("The task \"") + name +
                        QStringLiteral("\" does not exist."));
    // Copied, because Put overwrites the block this pointer points into.
    TTaskItem task = *found;
    task.Enabled = enabled;
    crontab.Put(task, name);
    const QByteArray text = crontab.Text();
    InstallCrontab(text);
    Load(text);
}

void TTaskScheduler::Run(const TTaskItem& task) const {
    const QString folder =
        QFileInfo(task.WorkingDirectory).isDir() ? task.WorkingDirectory : QDir::homePath();
    // Detached, so the task runs on apart from this program and its end is not awaited.
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"),
                                 {QStringLiteral("-c"), task.ShellCommand()}, folder))
        throw Exception(QStringLiteral("Cannot start the task \"") + task.Name + u'"');
    GlobalLog()->Info(QStringLiteral("Scheduled task started: ") + task.Name);
}

QString TTaskScheduler::TargetComputer() {
    return QSysInfo::machineHostName();
}

QString TTaskScheduler::CurrentUserName() {
    // Uses the effective user's account entry, and the USER variable only when there is none.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QStringList TTaskScheduler::ArgumentsFor(const QString& application, const QString& parameters,
                                         const QString& name) {
    TTaskItem task;
    task.SetParameters(parameters);
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    // Only when the application resolves to this program's own file is the task name appended as
    // the last argument: parameters "-q" with the name N give the arguments -q and N.
    if (!own.isEmpty() && QFileInfo(application).canonicalFilePath() == own) task.Arguments << name;
    return task.Arguments;
}

QStringList TTaskScheduler::LocaleEnvironment() {
    QStringList variables;
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME",
                             "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES", "LC_PAPER", "LC_NAME",
                             "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"}) {
        const QString value = qEnvironmentVariable(name);
        // Values holding control characters are left out, since Check would refuse a task carrying
        // them.
        if (!value.isEmpty() && !HasControlCharacter(value))
            variables << QLatin1String(name) + u'=' + value;
    }
    // Without any locale variable, the task still gets a UTF-8 locale.
    if (variables.isEmpty()) variables << QStringLiteral("LANG=C.UTF-8");
    return variables;
}

QString TTaskScheduler::StampFileFor(const QString& name) {
    const QByteArray hash =
        QCryptographicHash::hash(name.toLower().toUtf8(), QCryptographicHash::Sha1).toHex();
    return GetTavrineDataFolder() + QStringLiteral("tasks/") + QString::fromLatin1(hash.left(16)) +
           QStringLiteral(".lastrun");
}

TTaskItem TTaskScheduler::NewTask(const QString& name, const QString& application,
                                  const QString& parameters) {
    TTaskItem task;
    task.Name = name;
    if (!application.isEmpty()) {
        const QFileInfo info(application);
        // A relative path is made absolute against the current folder, and the application's own
        // folder becomes the working directory.
        task.ApplicationName = info.absoluteFilePath();
        task.WorkingDirectory = info.absolutePath();
    }
    task.Arguments = ArgumentsFor(task.ApplicationName, parameters, name);
    task.Creator = CurrentUserName();
    task.Environment = LocaleEnvironment();
    task.StampFile = StampFileFor(name);
    return task;
}
