/*
 * Reads and writes the interactive tool's own values in the user settings store, each key prefixed
 * with the program's group. Each call opens a fresh QSettings on the native user store. The recent
 * session lists are read through an MRU list, not through QSettings.
 */
#include "ui/common/UGuiSettings.h"

#include <QSettings>

#include "db/ULogonOption.h"
#include "session/UMruList.h"

namespace {
const QString Group = QStringLiteral("Tavrine2/");

// The native format and user scope put the values under the per-user registry key on Windows, next
// to the MRU lists read below.
QSettings Store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvane"));
}

QStringList RecentOf(const char* list) {
    TMruList mru;
    // Points the MRU list at the list's key under the program's registry key, then lets it read
    // the entries.
    mru.RegistryKey = QStringLiteral("Software\\Quorvane\\Tavrine2\\") + QLatin1String(list);
    return mru.Items();
}
}  // namespace

bool TGuiSettings::NotShowLaunch() {
    // The stored text goes through TextToBool with false as its default.
    return TextToBool(Store().value(Group + QStringLiteral("NotShowLaunch")).toString(), false);
}

void TGuiSettings::SetNotShowLaunch(bool value) {
    // Writes "-1" for true and "0" for false rather than a Qt boolean.
    Store().setValue(Group + QStringLiteral("NotShowLaunch"),
                     value ? QStringLiteral("-1") : QStringLiteral("0"));
}

QString TGuiSettings::LastDBType() {
    return Store().value(Group + QStringLiteral("LastDBType")).toString();
}

void TGuiSettings::SetLastDBType(const QString& kind) {
    Store().setValue(Group + QStringLiteral("LastDBType"), kind);
}

QStringList TGuiSettings::FileSessions() {
    return RecentOf("FileSessionList");
}

QStringList TGuiSettings::FolderSessions() {
    return RecentOf("FolderSessionList");
}
