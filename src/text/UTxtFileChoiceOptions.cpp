/*
 * Stores the chosen source file name in an ini section under SourceFile and reads it back, falling
 * back to DataFile. SameAs compares two objects by that name alone.
 */
#include "text/UTxtFileChoiceOptions.h"

#include "base/UIniFile.h"
#include "base/UMyIniFile.h"

void TTxtFileChoiceOptions::SaveToIni(const QString& fileName, const QString& section) {
    TIniFile(fileName).WriteString(section, QStringLiteral("SourceFile"), FileName);
}

void TTxtFileChoiceOptions::LoadFromIni(const QString& fileName, const QString& section) {
    const TMyIniFile ini(fileName);
    FileName = ini.ReadString(section, QStringLiteral("SourceFile"), QString());
    // A missing or empty SourceFile value falls back to the DataFile key.
    if (FileName.isEmpty())
        FileName = ini.ReadString(section, QStringLiteral("DataFile"), QString());
}

bool TTxtFileChoiceOptions::SameAs(const TDataConvertModel* other) const {
    const auto* o = dynamic_cast<const TTxtFileChoiceOptions*>(other);
    return o && FileName == o->FileName;
}
