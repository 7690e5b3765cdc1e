#include "UErrorReport.h"

#include "UException.h"
#include "UExceptionStat.h"
#include "ULogger.h"
#include "UMessageService.h"

void ReportException(const QString& message) {
    GlobalLog()->Error(message);
    Messages().ShowException(message);
    // What the report showed is not reported again after the next run.
    if (TExceptionStat::ErrorLog()) TExceptionStat::ErrorLog()->Clear();
}

void ReportException(const std::exception& e) {
    ReportException(ExceptionMessage(e));
}
