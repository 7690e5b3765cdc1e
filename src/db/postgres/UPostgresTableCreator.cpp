/*
 * Sets up table creation for PostgreSQL. It uses varchar(255) as the default column type and a
 * PostgreSQL helper for the dialect, writes Boolean defaults as true and false, and lists both the
 * types offered for columns and the types kept out of primary keys.
 */
#include "db/postgres/UPostgresTableCreator.h"

#include "db/postgres/UPostgresDBHelper.h"

TPostgresTableCreator::TPostgresTableCreator() {
    // The default type is set before Initialize is called.
    DefaultType = QStringLiteral("varchar(255)");
    Initialize();
}

TDBHelper* TPostgresTableCreator::CreateHelper() {
    return new TPostgresDBHelper();
}

QString TPostgresTableCreator::GetDefaultClause(const QString& type, const QString& value) const {
    // The true and false literals passed here are the ones Boolean default values are written
    // with.
    return DefaultClauseOf(type, value, QStringLiteral("true"), QStringLiteral("false"));
}

void TPostgresTableCreator::FillTypeNames() {
    // numeric(18, 2) is the only entry with a fixed precision and scale; char(254) and
    // varchar(255) have fixed lengths.
    TypeNames = {
        "smallint",  "integer",     "bigint",       "numeric(18, 2)", "real", "double precision",
        "boolean",   "char(254)",   "varchar(255)", "text",           "date", "time",
        "timestamp", "timestamptz", "bytea",        "json",           "uuid"};
}

void TPostgresTableCreator::FillLobTypeNames() {
    // Types without the ordering a primary key's index needs, or too large for one.
    LobTypeNames = {"bytea", "json"};
}
