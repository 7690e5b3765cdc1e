/*
 * Supplies SQLite's column type names, default column type and default-value clause to the shared
 * table creator, and a SQLite DB helper when one is asked for.
 */
#include "db/sqlite/USqliteTableCreator.h"

#include "db/sqlite/USqliteDBHelper.h"

TSqliteTableCreator::TSqliteTableCreator() {
    // varchar(255) matches the string and unknown entries that the SQLite kind registers in
    // RegisterSqliteClasses.
    DefaultType = QStringLiteral("varchar(255)");
    Initialize();
}

// Returns a new helper on each call, and the caller gets the raw pointer.
TDBHelper* TSqliteTableCreator::CreateHelper() {
    return new TSqliteDBHelper();
}

QString TSqliteTableCreator::GetDefaultClause(const QString& type, const QString& value) const {
    return DefaultClauseOf(type, value, QStringLiteral("1"), QStringLiteral("0"));
}

void TSqliteTableCreator::FillTypeNames() {
    TypeNames = {"integer", "bigint",    "real",         "double", "decimal(18, 2)",
                 "boolean", "char(254)", "varchar(255)", "text",   "date",
                 "time",    "timestamp", "blob"};
}

void TSqliteTableCreator::FillLobTypeNames() {
    // SQLite keys may be of any type.
    LobTypeNames.clear();
}
