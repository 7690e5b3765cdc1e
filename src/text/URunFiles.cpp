/*
 * Derives the names of the files an import writes beside its source, and tells such files apart
 * from data files by their names alone. The extension is found by hand after the last '/' or '\\',
 * so both separators work.
 */
#include "text/URunFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "base/UAppFolders.h"

namespace {
const QString BadPart = QStringLiteral("_bad");
const QString RejectsPart = QStringLiteral("_rejects.csv");
const QString BackupPart = QStringLiteral(".bak");

// The ends of the names of the files a run writes (without ".bak").
const QStringList& RunFileEnds() {
    static const QStringList ends = {BadPart + QStringLiteral(".csv"),
                                     BadPart + QStringLiteral(".txt"), RejectsPart};
    return ends;
}

// The position of the point before the extension of the name part, or -1.
qsizetype ExtensionPoint(const QString& path) {
    // A point in a folder name is not an extension: for "a.b/c" the point lies before the slash,
    // and -1 comes back.
    const qsizetype slash = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype point = path.lastIndexOf(u'.');
    return point > slash ? point : -1;
}
}  // namespace

QString TRunFiles::BadFileOf(const QString& sourceFile) {
    const qsizetype point = ExtensionPoint(sourceFile);
    const QString base = point >= 0 ? sourceFile.left(point) : sourceFile;
    const QString ext = point >= 0 ? sourceFile.mid(point) : QString();
    // For example "orders.txt" gives "orders_bad.csv", while "orders.csv" or a name without
    // extension gives "_bad.txt".
    const bool csv = ext == QLatin1String(".txt") || ext == QLatin1String(".xls") ||
                     ext == QLatin1String(".xlsx");
    return base + BadPart + (csv ? QStringLiteral(".csv") : QStringLiteral(".txt"));
}

QString TRunFiles::RejectLogOf(const QString& badFile) {
    const QFileInfo info(badFile);
    QString base = info.completeBaseName();
    if (base.endsWith(BadPart)) base.chop(BadPart.size());
    // A name without '/' comes back without a folder.
    const QString folder = badFile.contains(u'/') ? info.path() + u'/' : QString();
    return folder + base + RejectsPart;
}

bool TRunFiles::IsRunFile(const QString& fileName) {
    QString name = QFileInfo(fileName).fileName();
    // ".bak" is cut first, so "x_bad.csv.bak" is checked as "x_bad.csv".
    if (name.endsWith(BackupPart)) name.chop(BackupPart.size());
    for (const QString& end : RunFileEnds())
        if (name.endsWith(end)) return true;
    return false;
}

QString TRunFiles::WritablePlaceFor(const QString& path) {
    const bool existed = QFileInfo::exists(path);
    QFile file(path);
    // Append mode opens without truncating, so an existing file keeps its content; a file that
    // only the check created is removed again.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.close();
        if (!existed) QFile::remove(path);
        return path;
    }
    return GetDocumentsTavrineFolder() + QFileInfo(path).fileName();
}
