/*
 * Stores the row window (LoadRowsType, LoadRows, SkipRows) in one INI section and compares two
 * windows field by field. Both counts are written as decimal text and read back through ReadInt64
 * as 64-bit values.
 */
#include "session/UConvertRowsSelectOptions.h"

#include "base/UIniFile.h"
#include "base/UMyIniFile.h"

namespace {
// Decimal text; a missing or unreadable value gives the default.
qint64 ReadInt64(const TIniFile& ini, const QString& section, const QString& key,
                 qint64 defaultValue) {
    bool ok = false;
    // Blanks around the number are ignored: " 42 " gives 42, while "" or "12abc" gives the
    // default.
    const qint64 value = ini.ReadString(section, key, QString()).trimmed().toLongLong(&ok);
    return ok ? value : defaultValue;
}
}  // namespace

void TConvertRowsSelectOptions::SaveToIni(const QString& fileName, const QString& section) {
    TIniFile ini(fileName);
    ini.WriteString(section, QStringLiteral("LoadRowsType"), LoadRowsType);
    // Decimal text, which ReadInt64 reads back whole at 64 bits.
    ini.WriteString(section, QStringLiteral("LoadRows"), QString::number(LoadRows));
    ini.WriteString(section, QStringLiteral("SkipRows"), QString::number(SkipRows));
}

void TConvertRowsSelectOptions::LoadFromIni(const QString& fileName, const QString& section) {
    TMyIniFile ini(fileName);
    LoadRowsType = ini.ReadString(section, QStringLiteral("LoadRowsType"), QString());
    // A missing count reads as 0; with LoadRowsType "part", LoadRows 0 makes TConvertItem reject
    // the window.
    LoadRows = ReadInt64(ini, section, QStringLiteral("LoadRows"), 0);
    SkipRows = ReadInt64(ini, section, QStringLiteral("SkipRows"), 0);
}

bool TConvertRowsSelectOptions::SameAs(const TDataConvertModel* other) const {
    // A null pointer or another model type compares as different; LoadRowsType is compared with
    // its letter case, although IsPart ignores case.
    auto* o = dynamic_cast<const TConvertRowsSelectOptions*>(other);
    return o && LoadRowsType == o->LoadRowsType && LoadRows == o->LoadRows &&
           SkipRows == o->SkipRows;
}
