#include "db/UDBWriteExecutor.h"

#include "base/ULogger.h"

// ---------------------------------------------------------------------------------------
// TDBWriteExecutor

TDBWriteExecutor::~TDBWriteExecutor() = default;

void TDBWriteExecutor::RecordError(qint64 number, const QString& message,
                                   const QString& statement) {
    if (ErrorEntryCount == 50) {
        ErrorList << QStringLiteral("Write Error Count>50");
        ErrorEntryCount = 51;
        return;
    }
    if (ErrorEntryCount > 50) return;
    QString entry =
        QStringLiteral("At: ") + QString::number(number) + QStringLiteral(", ") + message;
    if (!message.contains(QLatin1String("ORA-12899"))) entry += QStringLiteral("\r\n") + statement;
    ErrorList << entry;
    GlobalLog()->Error(entry);
    ++ErrorEntryCount;
}
