/*
 * Sends every desktop open through replaceable function objects: DesktopOpener does the opening,
 * QDesktopServices by default, and DesktopMissing explains why it failed when no desktop program
 * is there. OpenFileWithDesktop checks first that the file exists. OpenHelp picks the configured
 * address, the installed README, or a README found in the program's folder or up to three folders
 * above it. Each failure is reported to the user through the message service.
 */
#include "ui/common/UDesktopOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

#include "base/UAppConfig.h"
#include "base/UAppFolders.h"
#include "ui/common/UMessageService.h"

TDesktopOpener& DesktopOpener() {
    static TDesktopOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

TDesktopMissing& DesktopMissing() {
    static TDesktopMissing missing = [] {
        const QString platform = QGuiApplication::platformName();
        // Qt's offscreen and minimal platforms have no desktop at all; otherwise opening depends
        // on xdg-open being found on the PATH.
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
            return QStringLiteral("the program runs without a desktop");
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
            return QStringLiteral("xdg-open was not found");
        return QString();
    };
    return missing;
}

bool OpenWithDesktop(const QUrl& url) {
    // An empty opener counts as a failure and is not called.
    const bool opened = DesktopOpener() && DesktopOpener()(url);
    if (opened) return true;
    // What failed is the desktop, not the file: where there is none, the user is told so.
    const QString target = url.isLocalFile() ? url.toLocalFile() : url.toDisplayString();
    // An empty DesktopMissing gives no reason, and the plain "Cannot open" message follows.
    const QString missing = DesktopMissing() ? DesktopMissing()() : QString();
    if (!missing.isEmpty())
        Messages().ShowError(target +
                             QStringLiteral(" was not opened: this computer has no desktop "
                                            "program to open it (") +
                             missing + QStringLiteral(")."));
    else
        Messages().ShowError(QStringLiteral("Cannot open ") + target + u'.');
    return false;
}

bool OpenFileWithDesktop(const QString& path) {
    if (!QFileInfo::exists(path)) {
        Messages().ShowError(QStringLiteral("The file ") + path +
                             QStringLiteral(" does not exist."));
        return false;
    }
    return OpenWithDesktop(QUrl::fromLocalFile(path));
}

bool OpenHelp() {
    // A set address wins even over an installed README; fromUserInput accepts either a URL or a
    // local path.
    if (!AppConfig().HelpUrl.trimmed().isEmpty())
        return OpenWithDesktop(QUrl::fromUserInput(AppConfig().HelpUrl.trimmed()));
    QDir dir(QCoreApplication::applicationDirPath());
    // Installed: /usr/bin/tavrine2 and /usr/share/doc/tavrine2/README.md.
    const QString installed = dir.filePath(QStringLiteral("../share/doc/tavrine2/README.md"));
    if (QFileInfo::exists(installed))
        return OpenWithDesktop(QUrl::fromLocalFile(QDir::cleanPath(installed)));
    // Level 0 is the program's folder, then up to three parents: for a program in
    // /w/proj/build/bin, a README in bin, build, proj or w is found. cdUp failing at the root ends
    // the search early.
    for (int level = 0; level < 4; ++level) {
        const QString readme = dir.filePath(QStringLiteral("README.md"));
        if (QFileInfo::exists(readme)) return OpenWithDesktop(QUrl::fromLocalFile(readme));
        if (!dir.cdUp()) break;
    }
    Messages().ShowError(QStringLiteral("No help is installed beside the program. Set \"HelpUrl\" "
                                        "in section \"General\" of ") +
                         GetConfigFilePath() + QStringLiteral(" to the address of the help."));
    return false;
}
