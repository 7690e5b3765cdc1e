/*
 * Converts between TFieldType values and their "ft..." names through one static list indexed by
 * the enumeration value.
 */
#include "base/UFieldType.h"

#include <QStringList>

namespace {
const QStringList& FieldTypeNames() {
    // The order must match TFieldType exactly, since the enumeration value is the list index; a
    // new type needs its name at the same position.
    static const QStringList names = {
        "ftUnknown",      "ftString",      "ftSmallint", "ftInteger",       "ftWord",
        "ftBoolean",      "ftFloat",       "ftCurrency", "ftBCD",           "ftDate",
        "ftTime",         "ftDateTime",    "ftBytes",    "ftVarBytes",      "ftAutoInc",
        "ftBlob",         "ftMemo",        "ftGraphic",  "ftFmtMemo",       "ftParadoxOle",
        "ftDBaseOle",     "ftTypedBinary", "ftCursor",   "ftFixedChar",     "ftWideString",
        "ftLargeint",     "ftADT",         "ftArray",    "ftReference",     "ftDataSet",
        "ftOraBlob",      "ftOraClob",     "ftVariant",  "ftInterface",     "ftIDispatch",
        "ftGuid",         "ftTimeStamp",   "ftFMTBcd",   "ftFixedWideChar", "ftWideMemo",
        "ftOraTimeStamp", "ftOraInterval", "ftLongWord", "ftShortint",      "ftByte",
        "ftExtended",     "ftConnection",  "ftParams",   "ftStream",        "ftTimeStampOffset",
        "ftObject",       "ftSingle"};
    return names;
}
}  // namespace

QString FieldTypeName(TFieldType type) {
    const QStringList& names = FieldTypeNames();
    // A value outside the list, such as a negative cast or one past ftSingle, answers "ftUnknown"
    // instead of failing.
    return type >= 0 && type < names.size() ? names.at(type) : names.at(0);
}

TFieldType FieldTypeFromName(const QString& name) {
    int i = FieldTypeNames().indexOf(name);
    // The lookup is case-sensitive, so "ftstring" gives ftUnknown.
    return i < 0 ? ftUnknown : TFieldType(i);
}
