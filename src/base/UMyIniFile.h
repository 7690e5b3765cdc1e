#pragma once

#include "base/UIniFile.h"

// The INI reader of session files: a text value of up to 307,200 characters is returned
// whole (longer ones are cut there).
class TMyIniFile : public TIniFile {
public:
    using TIniFile::TIniFile;
    static constexpr int MaxValueLength = 307200;

    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const override;
};
