/*
 * Chooses how DB2 rows are written: a multi-row value list only for the append and replace modes
 * without binary large objects, and one statement per row otherwise.
 */
#include "db/db2/UDB2Writer.h"

#include "db/USqlCreator.h"

QString TDB2Writer::ChooseStrategy() {
    if (FCreator->HasBinaryLob()) return QStringLiteral("one_by_one");
    // The mode is compared lower-cased, so "Append" and "APPEND" both take the value list, while
    // "update" falls back to one_by_one.
    const QString mode = FCreator->WriteMode().toLower();
    if (mode != QLatin1String("append") && mode != QLatin1String("replace"))
        return QStringLiteral("one_by_one");
    return QStringLiteral("values_array");
}
