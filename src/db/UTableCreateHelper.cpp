/*
 * Turns a source's column=field type lines into column=type text for a destination kind: the type
 * map is switched to that kind and maps each line's type, then a helper created for the kind
 * adjusts the list.
 */
#include "db/UTableCreateHelper.h"

#include "base/ULogger.h"
#include "base/UStrUtils.h"
#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/UFieldTypeNameMap.h"

TTableCreateHelper::TTableCreateHelper() : FMap(std::make_unique<TFieldTypeNameMap>()) {}

TTableCreateHelper::~TTableCreateHelper() = default;

void TTableCreateHelper::MapFields(const QStringList& fieldTypes, const QString& kind) {
    // 1.
    FMap->SelectKind(kind);
    // 2.
    GlobalLog()->Debug(QStringLiteral("Source DB Type: Query"));
    GlobalLog()->Debug(fieldTypes.join(CRLF));
    // 3.
    FieldTypes.clear();
    for (const QString& entry : fieldTypes)
        SetValueOfName(FieldTypes, NameOfEntry(entry), FMap->MapFieldType(ValueOfEntry(entry)));
    // 4. The kind's own adjustments.
    std::unique_ptr<TDBHelper> helper(TDBObjectFactory::CreateDBHelper(kind));
    helper->AdjustFieldTypes(FieldTypes);
    // 5.
    GlobalLog()->Debug(QStringLiteral("Dest DB Type: ") + kind);
    GlobalLog()->Debug(FieldTypes.join(CRLF));
}
