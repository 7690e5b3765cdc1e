#include "db/postgres/UPostgresWriter.h"

#include "base/UAppConfig.h"
#include "db/UDBHelper.h"
#include "db/USqlCreator.h"
#include "db/odbc/UUniConnection.h"
#include "db/postgres/UPostgreSQLUniProvider.h"
#include "db/postgres/UPostgresCopyExecutor.h"

bool TPostgresWriter::BulkCopyEnabled() {
    const QString value =
        AppConfig()
            .Value(TPostgreSQLUniProvider::Section, QStringLiteral("BulkCopy"), QStringLiteral("1"))
            .trimmed()
            .toLower();
    return !(value == QLatin1String("0") || value == QLatin1String("false") ||
             value == QLatin1String("no") || value == QLatin1String("off"));
}

QString TPostgresWriter::ChooseStrategy() {
    if (FCreator->HasBinaryLob()) return QStringLiteral("one_by_one");
    const QString mode = FCreator->WriteMode().toLower();
    if (mode != QLatin1String("append") && mode != QLatin1String("replace"))
        return QStringLiteral("one_by_one");
    // COPY runs on a connection of its own: it cannot see the work of a transaction open
    // on the ODBC connection (and would wait for its locks), and it has no place for a
    // kind's empty-date text, which stands for a whole expression.
    TUniConnection* connection = Connection();
    if (BulkCopyEnabled() && connection && !connection->InTransaction() &&
        FCreator->Helper()->GetEmptyDateText().isEmpty())
        return QStringLiteral("copy");
    return QStringLiteral("values_array");
}

TDBWriteExecutor* TPostgresWriter::CreateExecutor(const QString& strategy) {
    if (strategy != QLatin1String("copy")) return nullptr;
    auto* executor = new TPostgresCopyExecutor();
    if (CopyBatchRows > 0) executor->BatchRows = CopyBatchRows;
    return executor;
}
