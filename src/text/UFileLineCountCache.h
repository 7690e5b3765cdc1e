#pragma once

#include <QString>

#include "base/UObject.h"

// Remembers the line count of each file while the file stays unchanged, so that the many
// readers the wizard and the engine open on one file count it once. Process-wide, no lock:
// used from the thread that opens readers.
class TFileLineCountCache : public TObject {
public:
    static qint64 GetLineCount(const QString& fileName);
    // Forgets every entry (tests).
    static void Clear();
};
