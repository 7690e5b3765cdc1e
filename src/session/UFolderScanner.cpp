#include "session/UFolderScanner.h"

#include <QDir>
#include <QFileInfo>

#include "text/URunFiles.h"

namespace {
// The extension with its point as the platform cuts it ("*.*" gives ".*").
QString ExtensionOf(const QString& name) {
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > slash ? name.mid(dot) : QString();
}
}  // namespace

void TFolderScanner::Reset() {
    Count = 0;
    FirstFile.clear();
    Files.clear();
}

void TFolderScanner::Scan() {
    // 1. The extension that a taken file must have exactly; a pattern whose extension
    // holds wildcards, or that has none, takes whatever the pattern matched.
    const QString filterExt = ExtensionOf(Filter);
    const bool anyExt = filterExt.isEmpty() || filterExt.contains(u'*') ||
                        filterExt.contains(u'?') || filterExt.contains(u'[');

    // 2. The files matching the pattern (hidden and system files too), by name.
    QDir dir(Folder);
    const QFileInfoList entries =
        dir.entryInfoList(QStringList{Filter.isEmpty() ? QStringLiteral("*") : Filter},
                          QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // 3. Take each.
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.contains(QLatin1String("DS_Store"))) continue;
        // The bad files and reject logs of earlier runs are never data.
        if (TRunFiles::IsRunFile(name)) continue;
        if (!anyExt && ExtensionOf(name) != filterExt) continue;
        ++Count;
        const QString path = Folder + name;
        Files << path;
        if (FirstFile.isEmpty()) {
            FirstFile = path;
            if (entry.size() == 0) FirstFile.clear();
        }
    }

    // 4. Subfolders after the files of this folder. Linked folders are not followed, so
    // that a link loop cannot make the scan endless.
    if (!Recursive) return;
    const QFileInfoList subfolders = dir.entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& sub : subfolders) {
        if (sub.isSymLink()) continue;
        const QString saved = Folder;
        Folder = Folder + sub.fileName() + u'/';
        Scan();
        Folder = saved;
    }
}
