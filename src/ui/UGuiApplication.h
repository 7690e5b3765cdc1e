#pragma once

#include <QApplication>

// The platform's application object of the interactive mode: errors that reach the
// message loop go to the application-wide exception handler instead of ending the
// process.
class TGuiApplication : public QApplication {
public:
    TGuiApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Installs the GUI's hooks into the core: the message loop of the interactive mode, the
// exception report, and the processing of pending window messages during a run.
void InstallGuiHooks();
