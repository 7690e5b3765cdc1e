#pragma once

#include <QString>
#include <functional>

class TMemoryLogAppender;

// Reports the errors logged during an interactive run.
class TExceptionStat {
public:
    // The error memory log of the interactive mode (none in unattended runs).
    static void SetErrorLog(TMemoryLogAppender* appender);
    static TMemoryLogAppender* ErrorLog();
    // When the error memory log holds any text: shows the exception report with the
    // message, then clears the log; otherwise does nothing.
    static void ReportIfErrors(const QString& message);
    // Forgets what the error memory log holds (errors that were no part of a run).
    static void ClearErrors();
    // Shows the exception report with a message (installed by the front end; none in
    // unattended runs).
    static std::function<void(const QString&)>& ReportHook();
};
