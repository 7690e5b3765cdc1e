/*
 * Builds the per-user paths the tool stores files under from Qt's writable standard locations; the
 * folder getters go through EnsureFolder, which creates a missing folder, while GetConfigFilePath
 * only composes a path.
 */
#include "base/UAppFolders.h"

#include <QDir>
#include <QStandardPaths>

#include "base/UException.h"

namespace {
QString EnsureFolder(const QString& base, const QString& name) {
    // cleanPath collapses repeated separators and drops any trailing one, so the slash appended
    // here is the only final one and callers can add file names directly.
    QString path = QDir::cleanPath(base + u'/' + name) + u'/';
    QDir dir(path);
    if (!dir.exists() && !QDir().mkpath(path))
        throw Exception(QStringLiteral("Cannot create \"") + path + u'"');
    return path;
}
}  // namespace

QString GetAppDataFolder(const QString& name) {
    return EnsureFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                        name);
}

QString GetTavrineDataFolder() {
    return GetAppDataFolder(QStringLiteral("Tavrine2"));
}

QString GetDocumentsTavrineFolder() {
    return EnsureFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                        QStringLiteral("Tavrine2"));
}

QString GetConfigFilePath() {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Tavrine2/config.ini"));
}
