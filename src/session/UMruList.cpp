#include "UMruList.h"

#include <QSettings>

namespace {
const QString ItemsKey = QStringLiteral("Items");
const QString OrganisationPrefix = QStringLiteral("Software/Quorvane/");

}  // namespace

QString TMruList::GroupOfKey(const QString& registryKey) {
    QString group = registryKey;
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
    QStringList items = Items();
    items.removeAll(path);
    items.prepend(path);
    while (items.size() > qMax(1, MaxItems)) items.removeLast();
    Store(items);
}

void TMruList::Remove(const QString& path) const {
    if (RegistryKey.isEmpty()) return;
    QStringList items = Items();
    if (items.removeAll(path) > 0) Store(items);
}

void TMruList::Clear() const {
    if (RegistryKey.isEmpty()) return;
    Store({});
}
