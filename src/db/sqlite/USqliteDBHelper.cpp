/*
 * Supplies SQLite's SQL dialect: names in double quotes with no schema, a commit interval of the
 * largest int, and an upsert written as insert ... on conflict.
 */
#include "db/sqlite/USqliteDBHelper.h"

#include <limits>

QString TSqliteDBHelper::QuoteName(const QString& name) const {
    return DoubleQuotedName(name);
}

QString TSqliteDBHelper::QualifiedName(const QString& schema, const QString& name) const {
    (void)schema;
    // A database file has no schemas, so the schema is ignored. The name is trimmed and then
    // quoted: " t " becomes "t" in double quotes.
    return QuoteName(name.trimmed());
}

int TSqliteDBHelper::GetCommitInterval() const {
    // An interval counted in rows would be reached only after 2147483647 rows.
    return std::numeric_limits<int>::max();
}

QString TSqliteDBHelper::GetMergeSql(const QString& schema, const QString& table,
                                     const QStringList& params, const QStringList& columns,
                                     const QString& key) const {
    const QString crlf = QStringLiteral("\r\n");
    QStringList quoted, updates;
    for (const QString& column : columns) {
        const QString q = QuoteName(column);
        quoted.append(q);
        // The key column is matched case-insensitively and left out of the updates; every other
        // column is set from its excluded value.
        if (column.compare(key, Qt::CaseInsensitive) != 0)
            updates.append(q + QStringLiteral("=excluded.") + q);
    }
    // A blank key gives no conflict target at all.
    const QString target = key.trimmed().isEmpty()
                               ? QString()
                               : u'(' + QuoteName(key.trimmed()) + QStringLiteral(") ");
    // Example: table t, columns id and name, key id and params :id,:name give "insert into "t"
    // ("id","name")", then "values (:id,:name)", then "on conflict ("id") do update set
    // "name"=excluded."name"". When the key is the only column, the statement ends in "do
    // nothing".
    return QStringLiteral("insert into ") + QualifiedName(schema, table) + QStringLiteral(" (") +
           quoted.join(u',') + QStringLiteral(") ") + crlf + QStringLiteral("  values (") +
           params.join(u',') + QStringLiteral(") ") + crlf + QStringLiteral("on conflict ") +
           target +
           (updates.isEmpty() ? QStringLiteral("do nothing")
                              : QStringLiteral("do update set ") + updates.join(u','));
}
