/*
 * Keeps names and values in two parallel lists and a hash from each key (lowercased when
 * case-insensitive) to the first index holding it. Add appends without moving an earlier index; a
 * removal rebuilds the hash because later indexes shift down.
 */
#include "base/UNameValueList.h"

#include "base/UStrUtils.h"

void TNameValueList::Clear() {
    FNames.clear();
    FValues.clear();
    FIndex.clear();
}

int TNameValueList::IndexOfName(const QString& name) const {
    return FIndex.value(Key(name), -1);
}

QString TNameValueList::Value(const QString& name) const {
    int i = IndexOfName(name);
    return i < 0 ? QString() : FValues.at(i);
}

void TNameValueList::SetValue(const QString& name, const QString& value) {
    int i = IndexOfName(name);
    // An empty value removes only the first entry with that name; a later duplicate then takes
    // over lookups.
    if (value.isEmpty()) {
        if (i >= 0) {
            FNames.removeAt(i);
            FValues.removeAt(i);
            Reindex();
        }
        return;
    }
    if (i >= 0) {
        FValues[i] = value;
        return;
    }
    Add(name, value);
}

void TNameValueList::Add(const QString& name, const QString& value) {
    FNames << name;
    FValues << value;
    // value(key, new index) returns any existing index, so a duplicate name leaves lookups on the
    // first entry.
    FIndex.insert(Key(name), FIndex.value(Key(name), int(FNames.size()) - 1));
}

void TNameValueList::Remove(const QString& name) {
    SetValue(name, QString());
}

void TNameValueList::Reindex() {
    FIndex.clear();
    for (int i = 0; i < FNames.size(); ++i) {
        const QString k = Key(FNames.at(i));
        // First occurrence wins here as well, matching Add.
        if (!FIndex.contains(k)) FIndex.insert(k, i);
    }
}

QStringList TNameValueList::ToStringList() const {
    QStringList lines;
    lines.reserve(FNames.size());
    for (int i = 0; i < FNames.size(); ++i) lines << FNames.at(i) + u'=' + FValues.at(i);
    return lines;
}

QString TNameValueList::Text() const {
    QString text;
    for (int i = 0; i < FNames.size(); ++i) text += FNames.at(i) + u'=' + FValues.at(i) + CRLF;
    return text;
}

void TNameValueList::FromStringList(const QStringList& lines) {
    Clear();
    // Lines go through Add, so duplicate names and empty values are kept, unlike with SetValue.
    for (const QString& line : lines) Add(NameOfEntry(line), ValueOfEntry(line));
}
