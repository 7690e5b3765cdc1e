/*
 * Holds the destination schema, reads and writes it in an INI section, and compares it with
 * another option object.
 */
#include "db/UDestSchemaOptions.h"

#include "base/UMyIniFile.h"
#include "db/UDBDictionary.h"
#include "db/odbc/UUniConnection.h"

TDestSchemaOptions::TDestSchemaOptions(TDBDictionary* dictionary) {
    // When the dictionary's connection is not open, DestSchema stays empty and no schema lookup
    // runs.
    if (dictionary && dictionary->Connection() && dictionary->Connection()->Connected())
        DestSchema = dictionary->GetCurrentSchema();
}

void TDestSchemaOptions::SaveToIni(const QString& fileName, const QString& section) {
    TIniFile(fileName).WriteString(section, QStringLiteral("DestSchema"), DestSchema);
}

void TDestSchemaOptions::LoadFromIni(const QString& fileName, const QString& section) {
    const TMyIniFile ini(fileName);
    DestSchema = ini.ReadString(section, QStringLiteral("DestSchema"), QString());
    if (DestSchema.isEmpty())
        DestSchema = ini.ReadString(section, QStringLiteral("Schema"), QString());
}

bool TDestSchemaOptions::SameAs(const TDataConvertModel* other) const {
    auto* o = dynamic_cast<const TDestSchemaOptions*>(other);
    // An option object of another type never compares equal.
    return o && DestSchema == o->DestSchema;
}
