/*
 * Keeps one process-wide pointer to the error log and one report hook, both as function-local
 * statics. ReportIfErrors calls the hook only when that log is set and not empty, then empties the
 * log.
 */
#include "diagnostics/UExceptionStat.h"

#include "base/ULogger.h"

namespace {
TMemoryLogAppender*& ErrorLogPointer() {
    static TMemoryLogAppender* appender = nullptr;
    return appender;
}
}  // namespace

void TExceptionStat::SetErrorLog(TMemoryLogAppender* appender) {
    // Only the pointer is stored and nothing here deletes the appender, so it must outlive later
    // calls or be replaced first.
    ErrorLogPointer() = appender;
}
TMemoryLogAppender* TExceptionStat::ErrorLog() {
    return ErrorLogPointer();
}

void TExceptionStat::ReportIfErrors(const QString& message) {
    TMemoryLogAppender* log = ErrorLogPointer();
    if (!log || log->IsEmpty()) return;
    // The log is cleared even when no hook is installed, so the same errors are never reported
    // twice.
    if (ReportHook()) ReportHook()(message);
    log->Clear();
}

void TExceptionStat::ClearErrors() {
    if (TMemoryLogAppender* log = ErrorLogPointer()) log->Clear();
}

std::function<void(const QString&)>& TExceptionStat::ReportHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}
