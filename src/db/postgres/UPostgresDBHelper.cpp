#include "UPostgresDBHelper.h"

QString TPostgresDBHelper::QuoteName(const QString& name) const {
    if (name.contains(u'"')) return name;
    return u'"' + name + u'"';
}

bool TPostgresDBHelper::IsTextType(const QString& columnType) {
    static const QStringList textTypes = {
        QStringLiteral("varchar"),  QStringLiteral("character varying"),
        QStringLiteral("char"),     QStringLiteral("character"),
        QStringLiteral("bpchar"),   QStringLiteral("text"),
        QStringLiteral("name"),     QStringLiteral("citext"),
        QStringLiteral("nvarchar"), QStringLiteral("nchar"),
        QStringLiteral("\"char\"")};
    const QString base = columnType.section(u'(', 0, 0).trimmed().toLower();
    return textTypes.contains(base);
}

QString TPostgresDBHelper::GetParamPlaceholder(const QString& name,
                                               const QString& columnType) const {
    const QString t = columnType.trimmed();
    if (t.isEmpty() || IsTextType(t)) return u':' + name;
    return QStringLiteral("CAST(:") + name + QStringLiteral(" AS ") + t + u')';
}

QString TPostgresDBHelper::GetMergeSql(const QString& schema, const QString& table,
                                       const QStringList& params, const QStringList& columns,
                                       const QString& key) const {
    const QString crlf = QStringLiteral("\r\n");
    QStringList quoted, updates, merged;
    for (const QString& column : columns) {
        const QString q = QuoteName(column);
        quoted.append(q);
        updates.append(q + QStringLiteral("=merge.") + q);
        merged.append(QStringLiteral("merge.") + q);
    }
    const QString list = quoted.join(u',');
    return QStringLiteral("MERGE INTO ") + QualifiedName(schema, table) +
           QStringLiteral(" AS tab") + crlf + QStringLiteral("USING (VALUES") + crlf + u'\t' +
           u'(' + params.join(u',') + u')' + crlf + QStringLiteral(") AS merge (") + list + u')' +
           crlf + QStringLiteral("ON tab.") + QuoteName(key) + QStringLiteral(" = merge.") +
           QuoteName(key) + crlf + QStringLiteral("WHEN MATCHED THEN") + crlf + u'\t' +
           QStringLiteral("UPDATE SET ") + updates.join(u',') + crlf +
           QStringLiteral("WHEN NOT MATCHED THEN") + crlf + u'\t' + QStringLiteral("INSERT (") +
           list + u')' + crlf + u'\t' + QStringLiteral("VALUES (") + merged.join(u',') + u')';
}
