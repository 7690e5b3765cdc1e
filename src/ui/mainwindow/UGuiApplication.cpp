/*
 * Wraps all event delivery in a try block, so a std::exception from any handler reaches the
 * application's exception handler.
 */
#include "ui/mainwindow/UGuiApplication.h"

#include "app/UApp.h"
#include "base/UException.h"

TGuiApplication::TGuiApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TGuiApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        // With no application object the error is dropped; the event then counts as unhandled.
        if (TApp::HasInstance()) TApp::Instance()->HandleException(ExceptionMessage(e));
    }
    return false;
}
