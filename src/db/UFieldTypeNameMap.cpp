/*
 * Maps detected field types to the column types of a kind. SelectKind fills a name-value list from
 * the kind's ColumnTypes entries, and MapFieldType looks types up in that list.
 */
#include "db/UFieldTypeNameMap.h"

#include "base/UAppConfig.h"
#include "db/UDBHelper.h"
#include "db/UDBKinds.h"

QString TFieldTypeNameMap::GenericName(const QString& fieldTypeName) {
    QString name = fieldTypeName.toLower();
    // Because the name is lower-cased first, an upper-case "FT" is removed as well, and every
    // occurrence goes, not only the prefix.
    name.remove(QLatin1String("ft"));
    return name;
}

void TFieldTypeNameMap::SelectKind(const QString& kind) {
    FKind = KindOfProviderName(kind).toLower();
    FSelected.Clear();
    const TDBKind* known = TDBKinds::Find(kind);
    FHasList = known && !known->ColumnTypes.isEmpty();
    if (FHasList)
        for (const QString& entry : known->ColumnTypes)
            FSelected.Add(entry.section(u'=', 0, 0), entry.section(u'=', 1));
}

QString TFieldTypeNameMap::MapFieldType(const QString& fieldTypeName) const {
    if (!FHasList) return QString();
    const QString generic = GenericName(fieldTypeName);
    const QString& defaultType = AppConfig().DefaultFieldType;
    // Only the generic name "string" takes the configured default; "widestring" still goes through
    // the list.
    if (generic == QLatin1String("string") && !defaultType.isEmpty()) return defaultType;
    const QString type = FSelected.Value(generic);
    // A type that is not listed falls back on the list's "unknown" entry, and the result is empty
    // when that entry is missing too.
    return type.isEmpty() ? FSelected.Value(QStringLiteral("unknown")) : type;
}
