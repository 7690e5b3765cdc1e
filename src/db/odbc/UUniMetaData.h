#pragma once

#include <QList>
#include <QStringList>

#include "base/UNameValueList.h"
#include "db/odbc/UUniDataSet.h"

// Catalogue answers read like a query. Kinds and their fields:
//   "Tables":       TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE
//   "Columns":      TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, POSITION, DATA_TYPE
//                   (the driver's type name), DATA_LENGTH, DATA_PRECISION, DATA_SCALE,
//                   NULLABLE ("1"/"0"), DEFAULT_VALUE
//   "Indexes":      TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, INDEX_SCHEMA, INDEX_NAME,
//                   UNIQUE ("1"/"0")
//   "IndexColumns": TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, INDEX_SCHEMA, INDEX_NAME,
//                   COLUMN_NAME, COLUMN_POSITION, SORT_ORDER ("ASC"/"DESC")
// Restrictions ("TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE") are names, not
// patterns: a name in double quotes is taken literally without them, and the pattern
// characters "_" and "%" match only themselves.
class TUniMetaData : public TUniDataSet {
public:
    explicit TUniMetaData(TUniConnection* connection = nullptr) { SetConnection(connection); }

    QString MetaDataKind;
    TNameValueList Restrictions;

    // Raises "Unknown metadata kind: " + kind for other kinds.
    void Open() override;
    void Close() override;

protected:
    bool FetchRow() override;

private:
    void SetColumns(const QStringList& names);
    QList<QStringList> FRows;
    int FRow = 0;
};
