#include "UFieldTypeNameMap.h"

#include "UAppConfig.h"
#include "UDBHelper.h"

TFieldTypeNameMap::TFieldTypeNameMap() {
    const char* const db2[][2] = {{"integer", "integer"},
                                  {"largeint", "bigint"},
                                  {"bytes", "graphic(127)"},
                                  {"boolean", "smallint"},
                                  {"string", "varchar(255)"},
                                  {"datetime", "date"},
                                  {"date", "date"},
                                  {"time", "time"},
                                  {"float", "double"},
                                  {"blob", "blob"},
                                  {"widestring", "vargraphic(255)"},
                                  {"memo", "blob"},
                                  {"unknown", "varchar(255)"},
                                  {"timestamp", "timestamp"}};
    for (const auto& entry : db2) FDB2.Add(QLatin1String(entry[0]), QLatin1String(entry[1]));
    // The other kinds keep the time of date-time values (a "date" column would drop it) and
    // take long texts as "text", which they read and write like any other text.
    const char* const postgres[][2] = {{"integer", "integer"},
                                       {"largeint", "bigint"},
                                       {"bytes", "bytea"},
                                       {"boolean", "boolean"},
                                       {"string", "varchar(255)"},
                                       {"datetime", "timestamp"},
                                       {"date", "date"},
                                       {"time", "time"},
                                       {"float", "double precision"},
                                       {"blob", "bytea"},
                                       {"widestring", "varchar(255)"},
                                       {"memo", "text"},
                                       {"unknown", "varchar(255)"},
                                       {"timestamp", "timestamp"}};
    for (const auto& entry : postgres)
        FPostgres.Add(QLatin1String(entry[0]), QLatin1String(entry[1]));
    const char* const sqlite[][2] = {{"integer", "integer"},
                                     {"largeint", "bigint"},
                                     {"bytes", "blob"},
                                     {"boolean", "boolean"},
                                     {"string", "varchar(255)"},
                                     {"datetime", "timestamp"},
                                     {"date", "date"},
                                     {"time", "time"},
                                     {"float", "double"},
                                     {"blob", "blob"},
                                     {"widestring", "varchar(255)"},
                                     {"memo", "text"},
                                     {"unknown", "varchar(255)"},
                                     {"timestamp", "timestamp"}};
    for (const auto& entry : sqlite) FSqlite.Add(QLatin1String(entry[0]), QLatin1String(entry[1]));
}

QString TFieldTypeNameMap::GenericName(const QString& fieldTypeName) {
    QString name = fieldTypeName.toLower();
    name.remove(QLatin1String("ft"));
    return name;
}

void TFieldTypeNameMap::SelectKind(const QString& kind) {
    FKind = KindOfProviderName(kind).toLower();
    FSelected = FKind == QLatin1String("db2")        ? &FDB2
                : FKind == QLatin1String("postgres") ? &FPostgres
                : FKind == QLatin1String("sqlite")   ? &FSqlite
                                                     : nullptr;
}

QString TFieldTypeNameMap::MapFieldType(const QString& fieldTypeName) const {
    if (!FSelected) return QString();
    const QString generic = GenericName(fieldTypeName);
    const QString& defaultType = AppConfig().DefaultFieldType;
    if (generic == QLatin1String("string") && !defaultType.isEmpty()) return defaultType;
    const QString type = FSelected->Value(generic);
    return type.isEmpty() ? FSelected->Value(QStringLiteral("unknown")) : type;
}
