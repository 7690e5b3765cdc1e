/*
 * Reads PostgreSQL catalogue data for the database dictionary: the key and generated flags of each
 * column of one table, the list of user schemas and the current schema. ConstraintsSql builds the
 * catalogue query, and GetConstraints opens it through OpenTableQuery and writes one "-1" or "0"
 * entry per column into the table info's KeyColumns and GeneratedColumns. The query binds
 * :tabschema only when a schema is given and otherwise reads the session's current_schema().
 * NormalizeName quotes through the helper held in FHelper.
 */
#include "db/postgres/UPostgresDBDictionary.h"

#include <memory>

#include "base/ULogger.h"
#include "db/UDBHelper.h"
#include "db/odbc/UUniQuery.h"

// keyseq is 1 when the column's number is in the indkey list of the table's primary-key index,
// else 0; defexpr is the column default as text, '' when there is none. attnum > 0 leaves out
// system columns, dropped columns are skipped, and attnum order gives declaration order.
QString TPostgresDBDictionary::ConstraintsSql(bool withSchema) {
    return QStringLiteral(
               "select a.attname::text as colname, "
               "case when exists (select 1 from pg_index i where i.indrelid = c.oid and "
               "i.indisprimary and a.attnum = any(i.indkey)) then 1 else 0 end as keyseq, "
               "a.attidentity::text as identity, "
               "coalesce(pg_get_expr(d.adbin, d.adrelid), '') as defexpr "
               "from pg_attribute a join pg_class c on c.oid = a.attrelid "
               "join pg_namespace n on n.oid = c.relnamespace "
               "left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum "
               "where ") +
           (withSchema ? QStringLiteral("n.nspname::text = :tabschema")
                       : QStringLiteral("n.nspname::text = current_schema()")) +
           QStringLiteral(
               " and c.relname::text = :tabname and a.attnum > 0 and not a.attisdropped "
               "order by a.attnum");
}

void TPostgresDBDictionary::GetConstraints(const QString& schema, const QString& table,
                                           TTableInfo* info) {
    GlobalLog()->Info(QStringLiteral("TPostgresDBDictionary.GetConstraints: ") + schema + u'.' +
                      table);
    // An empty schema picks the text without :tabschema, so only :tabname is in the query and the
    // table is looked up in current_schema().
    const auto query = OpenTableQuery(ConstraintsSql(!schema.isEmpty()), schema, table);
    for (; !query->Eof(); query->Next()) {
        const QString column = query->FieldByName(QStringLiteral("colname"))->AsString();
        const bool key = query->FieldByName(QStringLiteral("keyseq"))->AsInteger() > 0;
        // Only attidentity 'd' or a default that begins with "nextval(" counts. For example, a
        // serial column's default "nextval('t_id_seq'::regclass)" makes the column "-1".
        const bool byDefault =
            query->FieldByName(QStringLiteral("identity"))->AsString() == QLatin1String("d") ||
            query->FieldByName(QStringLiteral("defexpr"))
                ->AsString()
                .startsWith(QLatin1String("nextval("));
        // "-1" stands for true and "0" for false, in both lists.
        info->KeyColumns.SetValue(column, key ? QStringLiteral("-1") : QStringLiteral("0"));
        info->GeneratedColumns.SetValue(column,
                                        byDefault ? QStringLiteral("-1") : QStringLiteral("0"));
    }
}

// An empty name is returned as it is, not quoted.
QString TPostgresDBDictionary::NormalizeName(const QString& name) const {
    return name.isEmpty() ? name : FHelper->QuoteName(name);
}

// In SQL, 'pg\_%' escapes the underscore, so it matches only names that begin with "pg_"
// literally; system schemas and information_schema are left out, and the rest is sorted by name.
QStringList TPostgresDBDictionary::GetSchemas() {
    return ReadNames(
        QStringLiteral(
            "select nspname::text as name from pg_namespace where nspname not like 'pg\\_%' and "
            "nspname <> 'information_schema' order by nspname"),
        QStringLiteral("name"));
}

QString TPostgresDBDictionary::GetCurrentSchema() {
    return ReadFirstValue(QStringLiteral("select current_schema()"));
}
