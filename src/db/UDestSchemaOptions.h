#pragma once

#include <QString>

#include "base/UDataConvertModel.h"

class TDBDictionary;

// The schema of a table destination.
class TDestSchemaOptions : public TDataConvertModel {
public:
    // DestSchema starts as the dictionary's current schema (empty without one).
    explicit TDestSchemaOptions(TDBDictionary* dictionary = nullptr);

    QString DestSchema;

    // Key "DestSchema"; read falls back on "Schema" when it is empty.
    void SaveToIni(const QString& fileName, const QString& section) override;
    void LoadFromIni(const QString& fileName, const QString& section) override;
    bool SameAs(const TDataConvertModel* other) const override;
};
