#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// Log levels; a logger puts the level's prefix before each text.
enum TLogLevel : int { llDebug = 0, llInfo = 1, llWarn = 2, llError = 3, llFatal = 4 };

// "[debug]\t" ... "[fatal]\t"; values other than 1 to 4 get the debug prefix.
QString LogLevelPrefix(int level);

// The current local date and time as "yyyy-mm-dd hh:mm:ss:zzz".
QString LogTimeStamp();

// Appends "[" + time stamp + "] " + text + CR LF to the file, under one process-wide
// lock. An empty path does nothing; input/output failures raise an error.
void AppendLineToFile(const QString& path, const QString& text);

class TLogAppender {
public:
    virtual ~TLogAppender() = default;
    virtual void Append(const QString& prefixedLine) = 0;

    int Threshold = llDebug;
    void SetLevelDebug() { Threshold = llDebug; }
    void SetLevelInfo() { Threshold = llInfo; }
    void SetLevelError() { Threshold = llError; }
};

class TFileLogAppender : public TLogAppender {
public:
    explicit TFileLogAppender(QString fileName) : FileName(std::move(fileName)) {}
    void Append(const QString& prefixedLine) override;

    QString FileName;
};

// Writes each line to the standard error stream, without the level prefix.
class TStderrLogAppender : public TLogAppender {
public:
    void Append(const QString& prefixedLine) override;
};

class TMemoryLogAppender : public TLogAppender {
public:
    void Append(const QString& prefixedLine) override;
    // All lines, each followed by CR LF.
    QString GetText() const;
    void Clear();
    bool IsEmpty() const;

    QStringList Lines;
    int MaxChars = 0;  // 0: no limit
    int AddCount = 0;
};

// Forwards each line to its appenders (not owned) in the order they were added.
class TLogger {
public:
    explicit TLogger(QString name) : FName(std::move(name)) {}

    const QString& Name() const { return FName; }
    void AddAppender(TLogAppender* appender);
    void RemoveAppender(TLogAppender* appender);

    // True when some appender takes lines of this level; lets callers skip building text.
    bool IsEnabled(int level) const;

    void Log(int level, const QString& text);
    void Debug(const QString& text) { Log(llDebug, text); }
    void Info(const QString& text) { Log(llInfo, text); }
    void Warn(const QString& text) { Log(llWarn, text); }
    void Error(const QString& text) { Log(llError, text); }
    void Fatal(const QString& text) { Log(llFatal, text); }

private:
    QString FName;
    std::vector<TLogAppender*> FAppenders;
};

// The process-wide registry of named loggers; names compare without regard to case.
class TLog {
public:
    static TLogger* GetLogger(const QString& name);
    static TLogger* GetGlobalLogger();
};

// Shorthands for the two loggers in use.
inline TLogger* GlobalLog() {
    return TLog::GetGlobalLogger();
}
inline TLogger* CmdLineLog() {
    return TLog::GetLogger(QStringLiteral("cmdline"));
}
