#pragma once

#include <QString>

#include "base/UDataConvertModel.h"

// The table of a table destination, how rows are loaded into it, and the SQL file that
// may receive the statements instead.
class TDestTableOptions : public TDataConvertModel {
public:
    QString Schema;  // a copy of the schema options' schema
    QString DestTable;
    QString LoadType;  // "Append", "Replace", "Update" or "Upsert"
    QString UpdateKey;
    bool SaveToSql = false;
    QString SaveToSqlFile;
    QString SqlToSqlEncoding;

    // Keys "DestTable", "LoadType" (0 Append, 1 Replace, 2 Update, 3 Upsert; an empty load
    // type is saved, and becomes, "Replace"), "UpdateKey" (for Update and Upsert only),
    // "SaveToSql", "SaveToSqlFile", "SqlToSqlEncoding".
    void SaveToIni(const QString& fileName, const QString& section) override;
    void LoadFromIni(const QString& fileName, const QString& section) override;
    bool SameAs(const TDataConvertModel* other) const override;

    // 0 to 3 for the four load types (any letter case), -1 for any other text.
    static int LoadTypeIndex(const QString& loadType);
    static QString LoadTypeText(int index);
};
