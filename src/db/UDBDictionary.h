#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "base/UNameValueList.h"
#include "base/UObject.h"

class TDBHelper;
class TUniConnection;
class TUniMetaData;
class TUniQuery;

// The structure of one table as the catalogue describes it.
class TTableInfo : public TObject {
public:
    QString Schema;
    QString TableName;
    QStringList ColumnNames;          // in order
    TNameValueList ColumnTypes;       // column=type text
    TNameValueList NotNullColumns;    // column="-1"/"0"
    TNameValueList KeyColumns;        // column="-1"/"0"
    TNameValueList GeneratedColumns;  // column="-1"/"0"
    TNameValueList DefaultValues;     // column=default text
    TNameValueList IndexColumns;      // index=columns joined by ","
    TNameValueList IndexKinds;        // index="UNIQUE"/"NON_UNIQUE"
};

// The column type text of a catalogue row: "decimal(p,s)", "varchar(n)" (with
// `maxForMinusOne` a length of -1 is written "MAX"), "char(n)", or the bare type, all from
// the lower-cased type name.
QString ColumnTypeText(const QString& dataType, const QString& length, const QString& precision,
                       const QString& scale, bool forTableInfo);

// Questions about the connected database: schemas, tables, views, columns, indexes, keys.
// Bound to one connection (not owned); owns the DB helper of the connection's kind.
class TDBDictionary : public TObject {
public:
    TDBDictionary();
    ~TDBDictionary() override;

    virtual void FillIndexes(const QString& schema, const QString& table, TTableInfo* info);
    virtual void GetConstraints(const QString& schema, const QString& table, TTableInfo* info) {}
    virtual QString NormalizeName(const QString& name) const { return name; }
    virtual QString GetConnectionDescription() const;
    virtual QStringList GetSchemas() { return QStringList(); }
    virtual QString GetCurrentSchema() { return QString(); }
    virtual QStringList GetTables(const QString& schema);
    virtual QStringList GetViews(const QString& schema);
    virtual TNameValueList GetDBFieldTypes(const QString& schema, const QString& table);
    // The caller owns the result.
    virtual TTableInfo* GetTableInfo(const QString& schema, const QString& table);
    virtual QStringList GetUniqueColumns(const QString& schema, const QString& table);
    virtual QString GetDropTableSql(const QString& schema, const QString& table) const;

    // The connection whose catalogue this reads, and the helper of its kind (owned; the
    // object factory makes both).
    void BindConnection(TUniConnection* connection, TDBHelper* helper);
    TUniConnection* Connection() const { return FConnection; }

    // What the user picked in the object tree, for the windows that open from it: the
    // schema of the schema box (empty where the kind has none) and the selected table
    // (empty when none).
    QString SelectedSchema;
    QString CurrentTable;

    TDBHelper* Helper() const { return FHelper.get(); }
    bool SupportsSchemas() const;
    QString GetSelectSql(const QString& schema, const QString& table) const;
    QString GetCountSql(const QString& schema, const QString& table) const;
    QString GetQualifiedName(const QString& schema, const QString& table) const;
    // The columns of a query on the table that returns no row; empty on any error.
    QStringList GetFieldNames(const QString& schema, const QString& table);

protected:
    void FillColumns(const QString& schema, const QString& table, TTableInfo* info);
    // The catalogue's columns of a table (names through NormalizeName).
    void OpenColumns(TUniMetaData& meta, const QString& schema, const QString& table);
    QStringList GetTablesOfType(const QString& schema, const QString& type);

    TUniConnection* FConnection = nullptr;
    std::unique_ptr<TDBHelper> FHelper;
};

class TUniDBDictionary : public TDBDictionary {
public:
    // A query on the dictionary's connection; the caller owns it.
    TUniQuery* NewQuery() const;

protected:
    // A catalogue query about one table, open: ":tabschema" bound only when the schema is
    // not empty (the SQL then names it), ":tabname" always.
    std::unique_ptr<TUniQuery> OpenTableQuery(const QString& sql, const QString& schema,
                                              const QString& table) const;
    // The trimmed values of one field over the rows of a query; empty on any error.
    QStringList ReadNames(const QString& sql, const QString& field) const;
    // The trimmed first field of the first row; empty when there is no row or on any error.
    QString ReadFirstValue(const QString& sql) const;
};
