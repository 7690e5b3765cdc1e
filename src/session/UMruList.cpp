/*
 * Keeps a recent-path list as one string-list value in the user's native settings, under a group
 * made from a registry-style key; Add reorders and trims it under a lock file, while Remove and
 * Clear write directly.
 */
#include "session/UMruList.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>

namespace {
const QString ItemsKey = QStringLiteral("Items");
const QString OrganisationPrefix = QStringLiteral("Software/Quorvane/");

}  // namespace

QString TMruList::GroupOfKey(const QString& registryKey) {
    QString group = registryKey;
    // Backslashes become group separators first, so the prefix test and the settings group both
    // see slashes.
    group.replace(u'\\', u'/');
    if (group.startsWith(OrganisationPrefix, Qt::CaseInsensitive))
        group = group.mid(OrganisationPrefix.size());
    return group;
}

QStringList TMruList::Items() const {
    if (RegistryKey.isEmpty()) return {};
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvane"));
    settings.beginGroup(GroupOfKey(RegistryKey));
    return settings.value(ItemsKey).toStringList();
}

void TMruList::Store(const QStringList& items) const {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvane"));
    settings.beginGroup(GroupOfKey(RegistryKey));
    settings.setValue(ItemsKey, items);
}

void TMruList::Add(const QString& path) const {
    if (RegistryKey.isEmpty() || path.isEmpty()) return;
    // Several processes (a scheduled run, the interactive tool) may add at once: the
    // read and the write of the list go under one lock.
    const QString settingsFile =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvane"))
            .fileName();
    // The lock file sits beside the settings file, whose folder may not exist before the first
    // write.
    QDir().mkpath(QFileInfo(settingsFile).path());
    QLockFile lock(settingsFile + QStringLiteral(".mru-lock"));
    lock.tryLock(5000);
    QStringList items = Items();
    // Removing and then prepending moves an equal path to the top instead of listing it twice; the
    // trim keeps at least one item even when MaxItems is 0 or negative.
    items.removeAll(path);
    items.prepend(path);
    while (items.size() > qMax(1, MaxItems)) items.removeLast();
    Store(items);
}

void TMruList::Remove(const QString& path) const {
    if (RegistryKey.isEmpty()) return;
    QStringList items = Items();
    // Stores only when the path was in the list.
    if (items.removeAll(path) > 0) Store(items);
}

void TMruList::Clear() const {
    if (RegistryKey.isEmpty()) return;
    Store({});
}
