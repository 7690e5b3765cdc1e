/*
 * Stores ErrorsToAllow and LogFile in one INI section: TIniFile writes them, TMyIniFile reads them
 * back.
 */
#include "session/UConvertMiscOptions.h"

#include "base/UIniFile.h"
#include "base/UMyIniFile.h"

void TConvertMiscOptions::SaveToIni(const QString& fileName, const QString& section) {
    TIniFile ini(fileName);
    ini.WriteInteger(section, QStringLiteral("ErrorsToAllow"), ErrorsToAllow);
    ini.WriteString(section, QStringLiteral("LogFile"), LogFile);
}

void TConvertMiscOptions::LoadFromIni(const QString& fileName, const QString& section) {
    TMyIniFile ini(fileName);
    // A missing key gives DefaultErrorsToAllow, 50, and a missing LogFile an empty string.
    ErrorsToAllow = ini.ReadInteger(section, QStringLiteral("ErrorsToAllow"), DefaultErrorsToAllow);
    LogFile = ini.ReadString(section, QStringLiteral("LogFile"), QString());
}

bool TConvertMiscOptions::SameAs(const TDataConvertModel* other) const {
    // A null pointer or another model type compares as different.
    auto* o = dynamic_cast<const TConvertMiscOptions*>(other);
    return o && ErrorsToAllow == o->ErrorsToAllow && LogFile == o->LogFile;
}
