#include "UDB2DBHelper.h"

#include "UUniConnection.h"
#include "UUniQuery.h"

TDB2RecordCounter::TDB2RecordCounter(TUniConnection* connection)
    : FQuery(std::make_unique<TUniQuery>(connection)) {
    try {
        FQuery->SetSQL(QStringLiteral("select VERSIONNUMBER from sysibm.sysversions"));
        FQuery->Open();
        if (!FQuery->Eof() && FQuery->FieldCount() > 0) FVersion = FQuery->Fields(0)->AsString();
        FQuery->Close();
    } catch (const std::exception&) {
        FVersion.clear();  // an unknown version does not forbid counting
    }
}

TDB2RecordCounter::~TDB2RecordCounter() = default;

QString TDB2DBHelper::QuoteName(const QString& name) const {
    if (name.contains(u'"')) return name;
    return u'"' + name + u'"';
}

QString TDB2DBHelper::GetMergeSql(const QString& schema, const QString& table,
                                  const QStringList& params, const QStringList& columns,
                                  const QString& key) const {
    const QString crlf = QStringLiteral("\r\n");
    QStringList quoted, updates, merged;
    for (const QString& column : columns) {
        const QString q = QuoteName(column);
        quoted.append(q);
        updates.append(QStringLiteral("tab.") + q + QStringLiteral("=merge.") + q);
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

bool TDB2DBHelper::CanCountRecords(TUniConnection* connection) const {
    return TDB2RecordCounter(connection).CanCountRecords();
}
