/*
 * Reads catalogue information through a bound connection: lists of tables and views, column types,
 * nullability, defaults, indexes and field names. Metadata reads go through TUniMetaData with
 * restrictions. ColumnTypeText turns the catalogue's type, length, precision and scale into type
 * text in two forms, one for table info and one for the field types of a destination table. The
 * metadata readers use FConnection and the SQL builders use FHelper, and BindConnection sets both.
 * TUniDBDictionary adds helpers that run plain queries and turn any error into an empty answer.
 */
#include "db/UDBDictionary.h"

#include "base/ULogger.h"
#include "db/UDBHelper.h"
#include "db/UDBKinds.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniMetaData.h"
#include "db/odbc/UUniQuery.h"

// Decimal and numeric always get precision and scale: "DECIMAL" with 12 and 2 gives
// "decimal(12,2)". For table info, varying types show a length of -1 as MAX ("nvarchar" with -1
// gives "nvarchar(MAX)"), fixed char types show their length, and any other type gives its bare
// name.
QString ColumnTypeText(const QString& dataType, const QString& length, const QString& precision,
                       const QString& scale, bool forTableInfo) {
    const QString t = dataType.toLower();
    if (t == QStringLiteral("decimal") || t == QStringLiteral("numeric"))
        return t + u'(' + precision + u',' + scale + u')';
    static const QStringList varying = {QStringLiteral("varchar"),    QStringLiteral("nvarchar"),
                                        QStringLiteral("varchar2"),   QStringLiteral("nvarchar2"),
                                        QStringLiteral("vargraphic"), QStringLiteral("varbinary")};
    static const QStringList fixed = {QStringLiteral("char"), QStringLiteral("nchar")};
    if (forTableInfo) {
        if (varying.contains(t))
            return t + u'(' + (length == QStringLiteral("-1") ? QStringLiteral("MAX") : length) +
                   u')';
        if (!fixed.contains(t)) return t;
        return t + u'(' + length + u')';
    }
    // The field types of a destination table know fewer sized types and no "MAX".
    static const QStringList sized = {QStringLiteral("varchar"),    QStringLiteral("nvarchar"),
                                      QStringLiteral("char"),       QStringLiteral("nchar"),
                                      QStringLiteral("vargraphic"), QStringLiteral("varbinary")};
    // For example, "NVARCHAR" with 60 gives "nvarchar(60)", while "varchar2" with 60 gives
    // "varchar2", because it is not in this list.
    if (sized.contains(t)) return t + u'(' + length + u')';
    return t;
}

TDBDictionary::TDBDictionary() = default;
TDBDictionary::~TDBDictionary() = default;

void TDBDictionary::BindConnection(TUniConnection* connection, TDBHelper* helper) {
    FConnection = connection;
    // reset makes the dictionary own the helper and deletes the one it held before. The connection
    // is only referred to.
    FHelper.reset(helper);
}

bool TDBDictionary::SupportsSchemas() const {
    const TDBKind* kind = FConnection ? TDBKinds::Find(FConnection->ProviderName) : nullptr;
    // Schemas are assumed when there is no connection or when TDBKinds does not know the provider.
    return !kind || kind->HasSchemas;
}

QString TDBDictionary::GetConnectionDescription() const {
    return ConnectionDescription(FConnection);
}

QString TDBDictionary::GetQualifiedName(const QString& schema, const QString& table) const {
    return FHelper->QualifiedName(schema, table);
}

QString TDBDictionary::GetSelectSql(const QString& schema, const QString& table) const {
    return QStringLiteral("select * from ") + GetQualifiedName(schema, table);
}

QString TDBDictionary::GetCountSql(const QString& schema, const QString& table) const {
    return QStringLiteral("select count(1) from ") + GetQualifiedName(schema, table);
}

QString TDBDictionary::GetDropTableSql(const QString& schema, const QString& table) const {
    return QStringLiteral("drop table ") + GetQualifiedName(schema, table);
}

QStringList TDBDictionary::GetTablesOfType(const QString& schema, const QString& type) {
    TUniMetaData meta(FConnection);
    meta.MetaDataKind = QStringLiteral("Tables");
    // The search is limited to the connection's database and the normalised schema name.
    // TABLE_TYPE picks tables or views.
    meta.Restrictions.SetValue(QStringLiteral("TABLE_CATALOG"), FConnection->Database);
    meta.Restrictions.SetValue(QStringLiteral("TABLE_SCHEMA"), NormalizeName(schema));
    meta.Restrictions.SetValue(QStringLiteral("TABLE_TYPE"), type);
    QStringList names;
    meta.Open();
    // Each row of the result adds one name, in the order the metadata returns them.
    for (; !meta.Eof(); meta.Next())
        names.append(meta.FieldByName(QStringLiteral("TABLE_NAME"))->AsString());
    return names;
}

QStringList TDBDictionary::GetTables(const QString& schema) {
    return GetTablesOfType(schema, QStringLiteral("TABLE"));
}

QStringList TDBDictionary::GetViews(const QString& schema) {
    return GetTablesOfType(schema, QStringLiteral("VIEW"));
}

void TDBDictionary::OpenColumns(TUniMetaData& meta, const QString& schema, const QString& table) {
    meta.MetaDataKind = QStringLiteral("Columns");
    meta.Restrictions.SetValue(QStringLiteral("TABLE_SCHEMA"), NormalizeName(schema));
    meta.Restrictions.SetValue(QStringLiteral("TABLE_NAME"), NormalizeName(table));
    meta.Open();
}

// Each column row adds the column's name, its type text in table-info form, its nullability and
// its default value to info.
void TDBDictionary::FillColumns(const QString& schema, const QString& table, TTableInfo* info) {
    TUniMetaData meta(FConnection);
    OpenColumns(meta, schema, table);
    for (; !meta.Eof(); meta.Next()) {
        auto text = [&](const char* name) {
            return meta.FieldByName(QLatin1String(name))->AsString();
        };
        const QString column = text("COLUMN_NAME");
        info->ColumnNames.append(column);
        info->ColumnTypes.SetValue(
            column, ColumnTypeText(text("DATA_TYPE"), text("DATA_LENGTH"), text("DATA_PRECISION"),
                                   text("DATA_SCALE"), true));
        // "-1" marks a column whose NULLABLE is "0", which is not nullable; any other NULLABLE
        // value stores "0".
        info->NotNullColumns.SetValue(column, text("NULLABLE") == QStringLiteral("0")
                                                  ? QStringLiteral("-1")
                                                  : QStringLiteral("0"));
        info->DefaultValues.SetValue(column, text("DEFAULT_VALUE"));
    }
}

void TDBDictionary::FillIndexes(const QString& schema, const QString& table, TTableInfo* info) {
    TUniMetaData meta(FConnection);
    meta.MetaDataKind = QStringLiteral("Indexes");
    meta.Restrictions.SetValue(QStringLiteral("TABLE_SCHEMA"), schema);
    meta.Restrictions.SetValue(QStringLiteral("TABLE_NAME"), table);
    meta.Open();
    for (; !meta.Eof(); meta.Next())
        info->IndexKinds.SetValue(meta.FieldByName(QStringLiteral("INDEX_NAME"))->AsString(),
                                  meta.FieldByName(QStringLiteral("UNIQUE"))->AsBoolean()
                                      ? QStringLiteral("UNIQUE")
                                      : QStringLiteral("NON_UNIQUE"));
    // The same metadata object is closed and used again for the index columns, so the schema and
    // table restrictions still apply.
    meta.Close();
    meta.MetaDataKind = QStringLiteral("IndexColumns");
    meta.Open();
    for (; !meta.Eof(); meta.Next()) {
        const QString index = meta.FieldByName(QStringLiteral("INDEX_NAME"))->AsString();
        const QString column = meta.FieldByName(QStringLiteral("COLUMN_NAME"))->AsString();
        const QString columns = info->IndexColumns.Value(index);
        // The columns of one index are joined with commas in the order they arrive: PK_ORD with ID
        // and then LINE gives "ID,LINE".
        info->IndexColumns.SetValue(index, columns.isEmpty() ? column : columns + u',' + column);
    }
}

// Like FillColumns, but only the type of each column is kept, in the shorter destination form that
// has no MAX.
TNameValueList TDBDictionary::GetDBFieldTypes(const QString& schema, const QString& table) {
    GlobalLog()->Info(QStringLiteral("TDBDictionary.GetDBFieldTypes: ") + NormalizeName(schema) +
                      u'.' + NormalizeName(table));
    TUniMetaData meta(FConnection);
    OpenColumns(meta, schema, table);
    TNameValueList types;
    for (; !meta.Eof(); meta.Next()) {
        auto text = [&](const char* name) {
            return meta.FieldByName(QLatin1String(name))->AsString();
        };
        types.SetValue(text("COLUMN_NAME"),
                       ColumnTypeText(text("DATA_TYPE"), text("DATA_LENGTH"),
                                      text("DATA_PRECISION"), text("DATA_SCALE"), false));
    }
    return types;
}

TTableInfo* TDBDictionary::GetTableInfo(const QString& schema, const QString& table) {
    GlobalLog()->Info(QStringLiteral("TDBDictionary.GetTableInfo: ") + NormalizeName(schema) +
                      u'.' + NormalizeName(table));
    // info stays in unique_ptr while it is filled, so an exception from any reader frees it. The
    // caller owns the object that is returned.
    auto info = std::make_unique<TTableInfo>();
    info->Schema = schema;
    info->TableName = table;
    FillColumns(schema, table, info.get());
    FillIndexes(schema, table, info.get());
    GetConstraints(schema, table, info.get());
    return info.release();
}

QStringList TDBDictionary::GetUniqueColumns(const QString& schema, const QString& table) {
    TTableInfo info;
    FillIndexes(schema, table, &info);
    QStringList columns;
    // Only unique indexes on exactly one column count. Their column lists hold no comma, so a
    // unique index over several columns is skipped.
    for (int i = 0; i < info.IndexKinds.Count(); ++i) {
        if (info.IndexKinds.ValueFromIndex(i) != QStringLiteral("UNIQUE")) continue;
        const QString indexColumns = info.IndexColumns.Value(info.IndexKinds.Name(i));
        if (!indexColumns.isEmpty() && !indexColumns.contains(u',')) columns.append(indexColumns);
    }
    return columns;
}

QStringList TDBDictionary::GetFieldNames(const QString& schema, const QString& table) {
    // "where 1=0" returns no rows, so only the field list of the result is fetched.
    const QString sql = GetSelectSql(schema, table) + QStringLiteral(" where 1=0");
    QStringList names;
    try {
        TUniQuery query(FConnection);
        query.QueryRecCount = false;
        query.UniDirectional = true;
        query.FetchRows = 1;
        query.SetSQL(sql);
        query.Open();
        names = query.GetFieldNames();
        query.Close();
    } catch (const std::exception&) {
        names.clear();
    }
    GlobalLog()->Info(QStringLiteral("TDBDictionary.GetFieldNames: ") + sql);
    return names;
}

TUniQuery* TUniDBDictionary::NewQuery() const {
    return new TUniQuery(FConnection);
}

std::unique_ptr<TUniQuery> TUniDBDictionary::OpenTableQuery(const QString& sql,
                                                            const QString& schema,
                                                            const QString& table) const {
    std::unique_ptr<TUniQuery> query(NewQuery());
    query->SetSQL(sql);
    // The SQL is expected to use the :tabname parameter, and :tabschema when a schema is given.
    // With an empty schema, :tabschema is never set.
    if (!schema.isEmpty()) query->ParamByName(QStringLiteral("tabschema"))->SetAsWideString(schema);
    query->ParamByName(QStringLiteral("tabname"))->SetAsWideString(table);
    query->Open();
    // The query comes back open, and the caller reads it and owns it.
    return query;
}

QStringList TUniDBDictionary::ReadNames(const QString& sql, const QString& field) const {
    QStringList names;
    try {
        std::unique_ptr<TUniQuery> query(NewQuery());
        query->SetSQL(sql);
        query->Open();
        for (; !query->Eof(); query->Next())
            names.append(query->FieldByName(field)->AsString().trimmed());
    } catch (const std::exception&) {
        names.clear();
    }
    return names;
}

QString TUniDBDictionary::ReadFirstValue(const QString& sql) const {
    try {
        std::unique_ptr<TUniQuery> query(NewQuery());
        query->SetSQL(sql);
        query->Open();
        // Only the first column of the first row is read. No row, or any error, gives an empty
        // string.
        return query->Eof() ? QString() : query->Fields(0)->AsString().trimmed();
    } catch (const std::exception&) {
        return QString();
    }
}
