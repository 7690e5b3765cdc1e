/*
 * Wraps Qt's event dispatch so that a std::exception thrown by a handler goes to the application's
 * handler, when one exists. The event then counts as not handled.
 */
#include "UGuiApplication.h"

#include "UApp.h"
#include "UException.h"

TGuiApplication::TGuiApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TGuiApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (TApp::HasInstance()) TApp::Instance()->HandleException(ExceptionMessage(e));
    }
    return false;
}
