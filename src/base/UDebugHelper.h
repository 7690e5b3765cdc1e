#pragma once

#include <QSet>
#include <QString>

#include "base/ULogger.h"

// Holder of the process-wide debug memory log (threshold debug, 524,288 characters),
// added to the "Global" logger at module initialisation, and of the names already
// described in it.
class TDebugHelper {
public:
    static void Init();
    static TMemoryLogAppender* DebugLog();
    // The detail the log keeps ("Show Log", the report's log): "Debug", "Info", "Warning"
    // or "Error" ("LogLevel" of section "General" in config.ini; anything else: "Debug").
    static QStringList LevelNames();
    static void SetLevelName(const QString& name);
    static QString LevelName();
    static QString GetLogText();
    // Clears the debug memory log and the list of described names.
    static void ClearLog();
    static void MarkLogged(const QString& name);
    static bool IsLogged(const QString& name);
};
