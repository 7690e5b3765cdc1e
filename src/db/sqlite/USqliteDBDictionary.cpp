#include "db/sqlite/USqliteDBDictionary.h"

#include <memory>

#include "base/ULogger.h"
#include "db/odbc/UUniQuery.h"

void TSqliteDBDictionary::GetConstraints(const QString& schema, const QString& table,
                                         TTableInfo* info) {
    GlobalLog()->Info(QStringLiteral("TSqliteDBDictionary.GetConstraints: ") + schema + u'.' +
                      table);
    // A database file has no schemas: only the table is bound.
    const auto query = OpenTableQuery(
        QStringLiteral("select name, type, pk from pragma_table_info(:tabname) order by cid"),
        QString(), table);
    QStringList keys;
    QString rowIdCandidate;
    for (; !query->Eof(); query->Next()) {
        const QString column = query->FieldByName(QStringLiteral("name"))->AsString();
        const bool key = query->FieldByName(QStringLiteral("pk"))->AsInteger() > 0;
        info->KeyColumns.SetValue(column, key ? QStringLiteral("-1") : QStringLiteral("0"));
        // Every column starts out as not generated; only the check after the loop can change that.
        info->GeneratedColumns.SetValue(column, QStringLiteral("0"));
        if (!key) continue;
        keys << column;
        // The declared type is trimmed and compared case-insensitively, so "INTEGER" and " integer
        // " both count, but "int" and "bigint" do not.
        if (query->FieldByName(QStringLiteral("type"))
                ->AsString()
                .trimmed()
                .compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0)
            rowIdCandidate = column;
    }
    // In SQLite, an INTEGER PRIMARY KEY column stands for the rowid and gets a value when none is
    // given. A key of (id integer, code text) has two columns, so nothing is marked generated.
    if (keys.size() == 1 && keys.first() == rowIdCandidate)
        info->GeneratedColumns.SetValue(rowIdCandidate, QStringLiteral("-1"));
}
