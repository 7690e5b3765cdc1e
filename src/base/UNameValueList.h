#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// An ordered name=value list. Names compare without regard to letter case unless the
// list is made case-sensitive; lookups are hashed. Setting an empty value removes the
// entry, as the platform's string list does.
class TNameValueList {
public:
    explicit TNameValueList(Qt::CaseSensitivity cs = Qt::CaseInsensitive) : FCase(cs) {}

    int Count() const { return int(FNames.size()); }
    bool IsEmpty() const { return FNames.isEmpty(); }
    void Clear();

    QString Name(int i) const { return FNames.at(i); }
    QString ValueFromIndex(int i) const { return FValues.at(i); }
    int IndexOfName(const QString& name) const;
    bool Contains(const QString& name) const { return IndexOfName(name) >= 0; }
    QString Value(const QString& name) const;
    void SetValue(const QString& name, const QString& value);
    // Appends even when the name exists (the first entry keeps winning lookups).
    void Add(const QString& name, const QString& value);
    void Remove(const QString& name);

    // "name=value" lines, in order; joined text with CR LF after each line.
    QStringList ToStringList() const;
    QString Text() const;
    void FromStringList(const QStringList& lines);

    bool operator==(const TNameValueList& other) const { return Text() == other.Text(); }

private:
    QString Key(const QString& name) const {
        return FCase == Qt::CaseInsensitive ? name.toLower() : name;
    }
    void Reindex();

    Qt::CaseSensitivity FCase;
    QStringList FNames;
    QStringList FValues;
    QHash<QString, int> FIndex;  // key -> first index
};
