#include "text/UFileLineCountCache.h"

#include <QFileInfo>
#include <QHash>
#include <mutex>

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

// A run away from the window's thread counts while the window may.
std::mutex& EntriesLock() {
    static std::mutex lock;
    return lock;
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
    {
        const std::lock_guard<std::mutex> lock(EntriesLock());
        auto it = Entries().constFind(fileName);
        if (it != Entries().constEnd() && it->Stamp == stamp) return it->Count;
    }
    const qint64 count = CountFileLines(fileName);
    const std::lock_guard<std::mutex> lock(EntriesLock());
    Entries().insert(fileName, TEntry{count, stamp});
    return count;
}

void TFileLineCountCache::Clear() {
    const std::lock_guard<std::mutex> lock(EntriesLock());
    Entries().clear();
}
