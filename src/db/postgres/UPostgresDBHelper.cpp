/*
 * Supplies PostgreSQL's SQL dialect: names in double quotes, a MERGE built by the base class from
 * a value list, and parameter placeholders that cast non-text values to their column type.
 * IsTextType decides which column types are texts and get no cast.
 */
#include "db/postgres/UPostgresDBHelper.h"

QString TPostgresDBHelper::QuoteName(const QString& name) const {
    return DoubleQuotedName(name);
}

bool TPostgresDBHelper::IsTextType(const QString& columnType) {
    static const QStringList textTypes = {
        QStringLiteral("varchar"),  QStringLiteral("character varying"),
        QStringLiteral("char"),     QStringLiteral("character"),
        QStringLiteral("bpchar"),   QStringLiteral("text"),
        QStringLiteral("name"),     QStringLiteral("citext"),
        QStringLiteral("nvarchar"), QStringLiteral("nchar"),
        QStringLiteral("\"char\"")};
    // Only the part before "(" counts, trimmed and lower-cased: "VARCHAR(60)" gives "varchar"
    // (text), "character varying(10)" gives "character varying" (text), and "numeric(18, 2)" gives
    // "numeric" (not text).
    const QString base = columnType.section(u'(', 0, 0).trimmed().toLower();
    return textTypes.contains(base);
}

QString TPostgresDBHelper::GetParamPlaceholder(const QString& name,
                                               const QString& columnType) const {
    const QString t = columnType.trimmed();
    // Example: name "id" with type "integer" gives "CAST(:id AS integer)". With an empty type or
    // "text", it gives ":id".
    if (t.isEmpty() || IsTextType(t)) return u':' + name;
    return QStringLiteral("CAST(:") + name + QStringLiteral(" AS ") + t + u')';
}

QString TPostgresDBHelper::GetMergeSql(const QString& schema, const QString& table,
                                       const QStringList& params, const QStringList& columns,
                                       const QString& key) const {
    return MergeFromValuesSql(schema, table, params, columns, key, QString());
}
