#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opening a file, a web page or a new mail with the user's desktop. Every window goes
// through OpenWithDesktop; the function behind it (QDesktopServices::openUrl) can be
// replaced, as tests do.
using TDesktopOpener = std::function<bool(const QUrl& url)>;
TDesktopOpener& DesktopOpener();

// Why nothing can open files here: empty when a desktop program to open them is at hand,
// else the reason (no desktop session, no "xdg-open"). Replaceable, as tests do.
using TDesktopMissing = std::function<QString()>;
TDesktopMissing& DesktopMissing();

// Opens the address; when the desktop cannot, the user is told: "<address> was not opened:
// this computer has no desktop program to open it (<reason>)." where there is none, else
// "Cannot open <address>.".
bool OpenWithDesktop(const QUrl& url);
// A local file; a missing file is told as "The file <path> does not exist.".
bool OpenFileWithDesktop(const QString& path);

// The help: "HelpUrl" of "config.ini" when set, else the README that the package installs
// (../share/doc/tavrine2 from the program's folder) or the one beside the program (or
// above its build folder); the user is told when there is none.
bool OpenHelp();
