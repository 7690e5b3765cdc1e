/*
 * Supplies the DB2 forms of SQL pieces: quoted names, MERGE statements, casts for the values of a
 * MERGE, and whether record counting is allowed. CanCountRecords builds a new TDB2RecordCounter on
 * every call, and that counter queries the server version in its constructor, so each answer costs
 * one query.
 */
#include "db/db2/UDB2DBHelper.h"

#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"

TDB2RecordCounter::TDB2RecordCounter(TUniConnection* connection)
    : FQuery(std::make_unique<TUniQuery>(connection)) {
    try {
        FQuery->SetSQL(QStringLiteral("select VERSIONNUMBER from sysibm.sysversions"));
        FQuery->Open();
        if (!FQuery->Eof() && FQuery->FieldCount() > 0) FVersion = FQuery->Fields(0)->AsString();
        FQuery->Close();
    } catch (const std::exception&) {
        // An empty version does not start with "6", so CanCountRecords answers true after a failed
        // query.
        FVersion.clear();  // an unknown version does not forbid counting
    }
}

TDB2RecordCounter::~TDB2RecordCounter() = default;

QString TDB2DBHelper::QuoteName(const QString& name) const {
    return DoubleQuotedName(name);
}

QString TDB2DBHelper::GetMergeSql(const QString& schema, const QString& table,
                                  const QStringList& params, const QStringList& columns,
                                  const QString& key) const {
    return MergeFromValuesSql(schema, table, params, columns, key, QString());
}

QString TDB2DBHelper::TypedValue(const QString& expr, const QString& columnType) const {
    const QString type = columnType.trimmed();
    // With no column type, the expression goes out uncast.
    if (type.isEmpty()) return expr;
    // The type's name without its length, in upper case ("VARCHAR", "LONG VARGRAPHIC").
    const QString name = type.section(u'(', 0, 0).trimmed().toUpper();
    // A type that matches none of the kinds below is cast to its own text, length included. For
    // example, "DECIMAL(9,2)" stays "DECIMAL(9,2)".
    QString cast = type;
    // Example: "dbclob(100)" gives the name "DBCLOB", which contains CLOB and starts with D, so
    // the cast becomes DBCLOB(1G). "char(10) for bit data" skips the CHAR branch and keeps its own
    // type.
    if (name.contains(QLatin1String("CLOB")))
        cast = name.startsWith(u'D') ? QStringLiteral("DBCLOB(1G)") : QStringLiteral("CLOB(2G)");
    else if (name.contains(QLatin1String("BLOB")))
        cast = QStringLiteral("BLOB(2G)");
    else if (name.contains(QLatin1String("GRAPHIC")))
        cast = QStringLiteral("VARGRAPHIC(16336)");
    else if (!type.contains(QLatin1String("FOR BIT DATA"), Qt::CaseInsensitive) &&
             (name.contains(QLatin1String("CHAR")) || name == QLatin1String("TEXT") ||
              name == QLatin1String("BPCHAR")))
        cast = QStringLiteral("VARCHAR(32672)");
    return QStringLiteral("CAST(") + expr + QStringLiteral(" AS ") + cast + u')';
}

bool TDB2DBHelper::CanCountRecords(TUniConnection* connection) const {
    return TDB2RecordCounter(connection).CanCountRecords();
}
