#pragma once

#include <QString>
#include <QStringList>

// The interactive tool's values in the user settings store (organisation "Quorvane",
// group "Tavrine2", as the registry key "Software\Quorvane\Tavrine2").
struct TGuiSettings {
    // "NotShowLaunch": written "-1" (true) or "0"; missing reads as false.
    static bool NotShowLaunch();
    static void SetNotShowLaunch(bool value);
    // "LastDBType": the destination kind of the last logon dialog shown (empty: none).
    static QString LastDBType();
    static void SetLastDBType(const QString& kind);
    // The recent session files of the start dialog, most recent first.
    static QStringList FileSessions();
    static QStringList FolderSessions();
};
