/*
 * Sends log lines from named loggers to their appenders. A TLogger, kept in a process-wide
 * registry under its lowercased name, passes each line to every appender whose threshold the level
 * reaches. The file appender opens the file, appends one time-stamped line and closes it again
 * each time. The memory appender keeps time-stamped lines and cuts old text. The stderr appender
 * drops the level prefix. One recursive lock covers loggers and appenders because an appender
 * called from Log, or GetText called from Append, takes the same lock again on the same thread.
 */
#include "base/ULogger.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRecursiveMutex>
#include <algorithm>
#include <cstdio>

#include "base/UException.h"
#include "base/UFileWrite.h"
#include "base/UStrUtils.h"

QString LogLevelPrefix(int level) {
    switch (level) {
        case llInfo:
            return QStringLiteral("[info]\t");
        case llWarn:
            return QStringLiteral("[warn]\t");
        case llError:
            return QStringLiteral("[error]\t");
        case llFatal:
            return QStringLiteral("[fatal]\t");
        default:
            return QStringLiteral("[debug]\t");
    }
}

QString LogTimeStamp() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
}

namespace {
QMutex& LogFileLock() {
    static QMutex lock;
    return lock;
}

// Loggers and their appenders are used from several threads (a run away from the window's
// thread logs while the window does): one lock for all of them.
QRecursiveMutex& LogLock() {
    static QRecursiveMutex lock;
    return lock;
}
}  // namespace

void AppendLineToFile(const QString& path, const QString& text) {
    if (path.isEmpty()) return;
    // A lock of its own, because AppendLineToFile is also called outside any logger and concurrent
    // appends must not interleave.
    QMutexLocker locker(&LogFileLock());
    QFile file(path);
    // Unbuffered: a line that cannot be written fails here, with the system's reason, and
    // not unseen when the file is closed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw Exception(QStringLiteral("Cannot open file \"") + path + QStringLiteral("\". ") +
                        file.errorString());
    // Each line carries its own time stamp and is written as UTF-8 with CR LF.
    const QByteArray line = (u'[' + LogTimeStamp() + QStringLiteral("] ") + text + CRLF).toUtf8();
    if (!WriteFully(file, line))
        throw Exception(QStringLiteral("Cannot write file \"") + path + QStringLiteral("\". ") +
                        FileWriteError(file));
}

void TFileLogAppender::Append(const QString& prefixedLine) {
    if (!FileName.isEmpty()) AppendLineToFile(FileName, prefixedLine);
}

void TStderrLogAppender::Append(const QString& prefixedLine) {
    QString text = prefixedLine;
    const qsizetype tab = text.indexOf(u'\t');
    // Only a leading "[level]\t" is cut: "[warn]\tdisk full" prints "disk full"; a line with no
    // '[' at its start keeps any tab.
    if (text.startsWith(u'[') && tab > 0) text.remove(0, tab + 1);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

void TMemoryLogAppender::Append(const QString& prefixedLine) {
    // Log already holds this lock when it calls Append; the recursive mutex lets it be taken
    // again.
    QMutexLocker locker(&LogLock());
    Lines << LogTimeStamp() + u'\t' + prefixedLine;
    if (MaxChars <= 0) return;
    // The size check runs on every 1,001st line only.
    if (AddCount > 999) {
        AddCount = 0;
        const QString text = GetText();
        if (text.size() > MaxChars) {
            // When the text is too long, only its last MaxChars - 6 characters are kept behind
            // "......", so the first kept line is usually cut short; with MaxChars 100, 94
            // characters are kept.
            const QString kept = QStringLiteral("......") + text.right(MaxChars - 6);
            Lines = kept.split(CRLF);
            // GetText ends every line with CR LF, so the split leaves one empty item at the end,
            // which is dropped.
            if (!Lines.isEmpty() && Lines.last().isEmpty()) Lines.removeLast();
        }
    } else {
        ++AddCount;
    }
}

void TMemoryLogAppender::Clear() {
    QMutexLocker locker(&LogLock());
    Lines.clear();
}

bool TMemoryLogAppender::IsEmpty() const {
    QMutexLocker locker(&LogLock());
    return Lines.isEmpty();
}

QString TMemoryLogAppender::GetText() const {
    QMutexLocker locker(&LogLock());
    qsizetype size = 0;
    // Two characters more per line for the CR LF, so the text is allocated once.
    for (const QString& line : Lines) size += line.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString& line : Lines) {
        text += line;
        text += CRLF;
    }
    return text;
}

void TLogger::AddAppender(TLogAppender* appender) {
    QMutexLocker locker(&LogLock());
    FAppenders.push_back(appender);
}

void TLogger::RemoveAppender(TLogAppender* appender) {
    QMutexLocker locker(&LogLock());
    // Removes every entry of this appender, if it was added more than once.
    FAppenders.erase(std::remove(FAppenders.begin(), FAppenders.end(), appender), FAppenders.end());
}

bool TLogger::IsEnabled(int level) const {
    QMutexLocker locker(&LogLock());
    for (TLogAppender* appender : FAppenders)
        if (level >= appender->Threshold) return true;
    return false;
}

void TLogger::Log(int level, const QString& text) {
    QMutexLocker locker(&LogLock());
    QString line;
    for (TLogAppender* appender : FAppenders) {
        if (level < appender->Threshold) continue;
        // The prefixed line is built only when some appender takes the level, and then only once.
        if (line.isNull()) line = LogLevelPrefix(level) + text;
        appender->Append(line);
    }
}

namespace {
struct TLoggerRegistry {
    QHash<QString, TLogger*> Loggers;
    // The registry owns the loggers and deletes them when the process exits.
    ~TLoggerRegistry() { qDeleteAll(Loggers); }
};

TLoggerRegistry& LoggerRegistry() {
    static TLoggerRegistry registry;
    return registry;
}
}  // namespace

TLogger* TLog::GetLogger(const QString& name) {
    QMutexLocker locker(&LogLock());
    const QString key = name.toLower();
    // operator[] inserts a null entry for a new key; "CmdLine" and "cmdline" share one logger,
    // which keeps the spelling of the first request.
    TLogger*& logger = LoggerRegistry().Loggers[key];
    if (!logger) logger = new TLogger(name);
    return logger;
}

TLogger* TLog::GetGlobalLogger() {
    // The function-local static is set up once, so later calls skip the lookup.
    static TLogger* global = GetLogger(QStringLiteral("Global"));
    return global;
}
