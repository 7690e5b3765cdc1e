/*
 * Reads DB2 catalog data: each column's key and generated flags for one table, the list of
 * schemas, and the current schema. GetConstraints builds its query with ConstraintsSql, deciding
 * whether to filter by schema, then stores both flags per column in the table info as the texts
 * "-1" or "0". GetSchemas tries a second catalog table when the first query returns no names.
 */
#include "db/db2/UDB2DBDictionary.h"

#include <memory>

#include "base/ULogger.h"
#include "db/UDBHelper.h"
#include "db/odbc/UUniQuery.h"

QString TDB2DBDictionary::ConstraintsSql(bool withSchema) {
    return QStringLiteral("SELECT COLNAME, KEYSEQ, GENERATED FROM syscat.COLUMNS WHERE ") +
           (withSchema ? QStringLiteral("tabschema=:tabschema and ") : QString()) +
           QStringLiteral("tabname=:tabname ORDER BY COLNO");
}

void TDB2DBDictionary::GetConstraints(const QString& schema, const QString& table,
                                      TTableInfo* info) {
    GlobalLog()->Info(QStringLiteral("TDB2DBDictionary.GetConstraints: ") + schema + u'.' + table);
    // An empty schema leaves out the tabschema filter, so the query matches the table name in any
    // schema.
    const auto query = OpenTableQuery(ConstraintsSql(!schema.isEmpty()), schema, table);
    for (; !query->Eof(); query->Next()) {
        const QString column = query->FieldByName(QStringLiteral("COLNAME"))->AsString();
        bool ok = false;
        // KEYSEQ text that is not a number, such as an empty value, counts as 0 and marks the
        // column "0". A KEYSEQ of 2 marks it "-1".
        int keySeq = query->FieldByName(QStringLiteral("KEYSEQ"))->AsString().trimmed().toInt(&ok);
        if (!ok) keySeq = 0;
        info->KeyColumns.SetValue(column, keySeq > 0 ? QStringLiteral("-1") : QStringLiteral("0"));
        // Only the exact text "D" gives "-1"; any other GENERATED value, empty included, gives
        // "0".
        info->GeneratedColumns.SetValue(
            column,
            query->FieldByName(QStringLiteral("GENERATED"))->AsString() == QStringLiteral("D")
                ? QStringLiteral("-1")
                : QStringLiteral("0"));
    }
}

QString TDB2DBDictionary::NormalizeName(const QString& name) const {
    return FHelper->QuoteName(name);
}

QStringList TDB2DBDictionary::GetSchemas() {
    QStringList schemas =
        ReadNames(QStringLiteral("select name from sysibm.SYSSCHEMATA"), QStringLiteral("NAME"));
    // Used only when the first query yields no names at all.
    if (schemas.isEmpty())
        schemas = ReadNames(QStringLiteral("select distinct table_schema from systables"),
                            QStringLiteral("TABLE_SCHEMA"));
    return schemas;
}

QString TDB2DBDictionary::GetCurrentSchema() {
    return ReadFirstValue(QStringLiteral("select CURRENT schema from sysibm.sysdummy1"));
}
