#pragma once

#include <QString>
#include <QStringList>

// A most-recently-used list of file paths kept in the user settings (organisation
// "Quorvane"), in the group named by a registry-style key:
// "Software\Quorvane\Tavrine2\FileSessionList" is the group "Tavrine2/FileSessionList".
// The items are one string list value "Items", most recent first.
class TMruList {
public:
    static constexpr int DefaultMaxItems = 10;

    // The registry-style key; empty: a list that keeps nothing.
    QString RegistryKey;
    int MaxItems = DefaultMaxItems;

    // Adds the path at the top (an equal entry moves up); the list keeps MaxItems.
    void Add(const QString& path) const;
    void Remove(const QString& path) const;
    QStringList Items() const;
    void Clear() const;

    // "Tavrine2/FileSessionList" for "Software\Quorvane\Tavrine2\FileSessionList".
    static QString GroupOfKey(const QString& registryKey);

private:
    void Store(const QStringList& items) const;
};
