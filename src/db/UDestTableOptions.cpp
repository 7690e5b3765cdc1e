/*
 * Saves, loads and compares the table destination options, storing the load type as its index in a
 * table of four names. That index decides whether the update key is written and whether it counts
 * in a comparison. For this reason saving, loading and SameAs all go through LoadTypeIndex and
 * LoadTypeText.
 */
#include "db/UDestTableOptions.h"

#include "base/UMyIniFile.h"

namespace {
const char* const LoadTypes[] = {"Append", "Replace", "Update", "Upsert"};
}

int TDestTableOptions::LoadTypeIndex(const QString& loadType) {
    // Matching ignores case, so "append" gives 0; empty text gives -1.
    for (int i = 0; i < 4; ++i)
        if (loadType.compare(QLatin1String(LoadTypes[i]), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString TDestTableOptions::LoadTypeText(int index) {
    return index >= 0 && index < 4 ? QString::fromLatin1(LoadTypes[index]) : QString();
}

void TDestTableOptions::SaveToIni(const QString& fileName, const QString& section) {
    TIniFile ini(fileName);
    ini.WriteString(section, QStringLiteral("DestTable"), DestTable);
    // Saving changes the object itself: an empty LoadType becomes "Replace" before it is written.
    if (LoadType.isEmpty()) LoadType = QStringLiteral("Replace");
    const int loadType = LoadTypeIndex(LoadType);
    // An unrecognised load type writes no LoadType key at all, so a section without the key then
    // loads as Append.
    if (loadType >= 0) ini.WriteInteger(section, QStringLiteral("LoadType"), loadType);
    if (loadType == 2 || loadType == 3)
        ini.WriteString(section, QStringLiteral("UpdateKey"), UpdateKey);
    ini.WriteBool(section, QStringLiteral("SaveToSql"), SaveToSql);
    ini.WriteString(section, QStringLiteral("SaveToSqlFile"), SaveToSqlFile);
    ini.WriteString(section, QStringLiteral("SqlToSqlEncoding"), SqlToSqlEncoding);
}

void TDestTableOptions::LoadFromIni(const QString& fileName, const QString& section) {
    const TMyIniFile ini(fileName);
    DestTable = ini.ReadString(section, QStringLiteral("DestTable"), QString());
    if (DestTable.isEmpty())
        DestTable = ini.ReadString(section, QStringLiteral("Table"), QString());
    // A missing key reads as 0, which is Append. An index outside 0 to 3 gives empty text, and the
    // current LoadType is kept.
    const QString loadType = LoadTypeText(ini.ReadInteger(section, QStringLiteral("LoadType"), 0));
    if (!loadType.isEmpty()) LoadType = loadType;
    // The update key is read whatever the load type is, although it is only written for Update and
    // Upsert.
    UpdateKey = ini.ReadString(section, QStringLiteral("UpdateKey"), QString());
    SaveToSql = ini.ReadBool(section, QStringLiteral("SaveToSql"), false);
    SaveToSqlFile = ini.ReadString(section, QStringLiteral("SaveToSqlFile"), QString());
    SqlToSqlEncoding = ini.ReadString(section, QStringLiteral("SqlToSqlEncoding"), QString());
}

bool TDestTableOptions::SameAs(const TDataConvertModel* other) const {
    auto* o = dynamic_cast<const TDestTableOptions*>(other);
    // The update key counts where the load type uses it, the only place it is saved.
    const int loadType = LoadTypeIndex(LoadType);
    const bool keyed = loadType == 2 || loadType == 3;
    // LoadType is compared as text, so "replace" and "Replace" differ here even though both index
    // as 1.
    return o && DestTable == o->DestTable && LoadType == o->LoadType &&
           (!keyed || UpdateKey == o->UpdateKey) && SaveToSql == o->SaveToSql &&
           SaveToSqlFile == o->SaveToSqlFile && SqlToSqlEncoding == o->SqlToSqlEncoding;
}
