#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "base/UObject.h"

class TFieldTypeNameMap;

// The columns proposed for a new table from a source's detected field types.
class TTableCreateHelper : public TObject {
public:
    TTableCreateHelper();
    ~TTableCreateHelper() override;

    QString Schema;
    QString TableName;
    QStringList FieldTypes;   // column=DB type text, the result of MapFields
    QStringList ColumnNames;  // bare column names, for sources without field types

    TFieldTypeNameMap* TypeMap() const { return FMap.get(); }

    // fieldTypes: column=field type identifier lines (a table structure's GetFieldTypesText).
    void MapFields(const QStringList& fieldTypes, const QString& kind);

private:
    std::unique_ptr<TFieldTypeNameMap> FMap;
};
