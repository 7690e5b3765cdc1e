#pragma once

#include <QString>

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
};
