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
    return MergeFromValuesSql(schema, table, params, columns, key, QStringLiteral("tab."));
}

bool TDB2DBHelper::CanCountRecords(TUniConnection* connection) const {
    return TDB2RecordCounter(connection).CanCountRecords();
}
