/*
 * Drives an unattended run. Execute parses the arguments, attaches a file appender and a stderr
 * appender to the shared command-line logger, then calls the overridable Process. Process reports
 * each unit through NoteRan or NoteNotRun, and ExitCode turns those two counters into the process
 * exit code. The appenders are removed again by DetachLogFile or the destructor.
 */
#include "app/UCmdLineProcessor.h"

#include <QCoreApplication>
#include <cstdio>

#include "base/UException.h"
#include "base/ULogger.h"
#include "base/UStrUtils.h"

TCmdLineProcessor::TCmdLineProcessor(TSessionObjectFactory* factory)
    : FSessionObjectFactory(factory), FLog(CmdLineLog()) {}

TCmdLineProcessor::~TCmdLineProcessor() {
    // The logger outlives the processor and does not own its appenders.
    if (FLogAppender) FLog->RemoveAppender(FLogAppender.get());
    if (FErrorAppender) FLog->RemoveAppender(FErrorAppender.get());
}

void TCmdLineProcessor::SetArguments(const QStringList& arguments) {
    FArguments = arguments;
    FArgumentsSet = true;
}

bool TCmdLineProcessor::Execute() {
    // No arguments means no unit could run. With nothing counted as ran, ExitCode answers
    // ecNotRun.
    if (!ParseParams()) {
        NoteNotRun();
        return false;
    }
    bool result = false;
    try {
        result = Process();
    } catch (const std::exception& e) {
        // An escaping error counts as a failed unit. If one unit had already run, FRan 1 and
        // FFailed 1 give ecFailed; if none had, the result is ecNotRun.
        NoteNotRun();
        FLog->Error(ExceptionMessage(e));
    }
    // A run that failed in part says so where it was started, and where to read why.
    if (ExitCode() == ecFailed) {
        const QString where =
            LogFile.isEmpty()
                ? QStringLiteral("give logfile= to keep the details")
                : QStringLiteral("the log file ") + LogFile + QStringLiteral(" tells what failed");
        std::fprintf(
            stderr, "%s\n",
            (QStringLiteral("Part of the run failed: ") + where + u'.').toLocal8Bit().constData());
    }
    return result;
}

bool TCmdLineProcessor::ParseParams() {
    // Element 0 of the process arguments is the program itself, which mid(1) drops.
    const QStringList arguments = FArgumentsSet ? FArguments : QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) return false;
    Params = arguments;
    LogFile = ParamValue(QStringLiteral("logfile"));
    FLogAppender = std::make_unique<TFileLogAppender>(LogFile);
    FLogAppender->SetLevelInfo();
    FLog->AddAppender(FLogAppender.get());
    FErrorAppender = std::make_unique<TStderrLogAppender>();
    FErrorAppender->SetLevelError();
    FLog->AddAppender(FErrorAppender.get());
    return true;
}

QString TCmdLineProcessor::ParamValue(const QString& name) const {
    return ValueOfName(Params, name).trimmed();
}

void TCmdLineProcessor::NoteRan(bool succeeded) {
    ++FRan;
    if (!succeeded) ++FFailed;
}

void TCmdLineProcessor::DetachLogFile() {
    if (!FLogAppender) return;
    // The appender is removed from the logger before it is freed, so the logger never holds a
    // freed appender.
    FLog->RemoveAppender(FLogAppender.get());
    FLogAppender.reset();
}

void TCmdLineProcessor::NoteNotRun() {
    ++FFailed;
}

int TCmdLineProcessor::ExitCode() const {
    // Failures count only once something ran: FRan 0 with FFailed 3 still gives ecNotRun.
    if (FRan == 0) return ecNotRun;
    return FFailed > 0 ? ecFailed : ecSuccess;
}
