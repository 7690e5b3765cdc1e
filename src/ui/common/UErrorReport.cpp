#include "ui/common/UErrorReport.h"

#include "base/UException.h"
#include "base/ULogger.h"
#include "diagnostics/UExceptionStat.h"
#include "ui/common/UMessageService.h"

void ReportException(const QString& message) {
    GlobalLog()->Error(message);
    Messages().ShowException(message);
    // What the report showed is not reported again after the next run.
    if (TExceptionStat::ErrorLog()) TExceptionStat::ErrorLog()->Clear();
}

void ReportException(const std::exception& e) {
    ReportException(ExceptionMessage(e));
}
