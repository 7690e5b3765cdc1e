#pragma once

#include <QString>

// Fills the front end (app/UFrontEnd.h) with this user interface's windows and installs
// it: the logon dialogs by name, the main window's message loop, the processing of window
// messages during a run, the exception report, the questions of the session manager and
// of the SSH tunnel, the scheduling of a batch file and the update notice. Installing
// twice does nothing more. The main window opens startFile (a session or workspace file a
// file manager handed over) once it is shown.
void InstallGuiHooks(const QString& startFile = QString());

// The logon dialog of each kind, registered by name for the DB object factory.
void RegisterGuiClasses();
