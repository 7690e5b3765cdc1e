#pragma once

#include <QString>
#include <QStringList>

// What "--help" and "--version" answer. Both are plain texts made without the application
// object: they need no display, no settings and no log.

// Which of the two the process arguments (without the program) ask for: "--help" or "-h"
// anywhere gives the usage, else "--version" anywhere the version line; None for all other
// arguments (a name=value argument whose value is "--help" asks for nothing).
enum class TInfoOption { None, Help, Version };
TInfoOption InfoOptionOf(const QStringList& arguments);

// The file that the arguments hand to the interactive tool (a file manager opening a
// session or workspace file): the only argument, without "=", ending in ".ldr", ".ldm" or
// ".tsw" (any letter case), made absolute; empty otherwise (an unattended run).
QString FileToOpenOf(const QStringList& arguments);

// "tavrine2 <version>" and a line break; the version is the project's (2.0.0).
QString CmdLineVersionText();
// The usage: every argument of an unattended run, the logon arguments of each kind of
// destination, the exit codes and the files.
QString CmdLineUsageText();
// The text for the option, empty for None.
QString InfoOptionText(TInfoOption option);
