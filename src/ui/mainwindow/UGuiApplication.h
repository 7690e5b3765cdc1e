#pragma once

#include <QApplication>

#include "ui/mainwindow/UGuiHooks.h"

// The platform's application object of the interactive mode: errors that reach the
// message loop go to the application-wide exception handler instead of ending the
// process.
class TGuiApplication : public QApplication {
public:
    TGuiApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
