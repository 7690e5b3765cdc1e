#include "text/UFileLineCountCache.h"

#include <QFileInfo>
#include <QHash>

#include "text/UTxtFileLineCounter.h"

namespace {
struct TEntry {
    qint64 Count = 0;
    QString Stamp;
};

QHash<QString, TEntry>& Entries() {
    static QHash<QString, TEntry> entries;
    return entries;
}

// The file's last-write time to the millisecond, and its size: a file rewritten within the
// same second still gets a new stamp.
QString StampOf(const QString& fileName) {
    const QFileInfo info(fileName);
    return FileModifiedTime(fileName).toString(Qt::ISODateWithMs) + u'/' +
           QString::number(info.size());
}
}  // namespace

qint64 TFileLineCountCache::GetLineCount(const QString& fileName) {
    const QString stamp = StampOf(fileName);
    auto it = Entries().find(fileName);
    if (it == Entries().end() || it->Stamp != stamp) {
        const qint64 count = CountFileLines(fileName);
        Entries().insert(fileName, TEntry{count, stamp});
        return count;
    }
    return it->Count;
}

void TFileLineCountCache::Clear() {
    Entries().clear();
}
