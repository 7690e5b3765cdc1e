#include "UGuiApplication.h"

#include <QMessageBox>

#include "UApp.h"
#include "UException.h"
#include "UIterativeConverter.h"
#include "UMainForm.h"

TGuiApplication::TGuiApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TGuiApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (TApp::HasInstance()) TApp::Instance()->HandleException(ExceptionMessage(e));
    }
    return false;
}

void InstallGuiHooks() {
    // The row loop runs on the window thread: let the window repaint and see "Stop"
    // after every row.
    TIterativeConverter::ProcessMessagesHook() = [] { QCoreApplication::processEvents(); };
    TApp::GuiRunnerHook() = [] {
        qApp->setApplicationDisplayName(QStringLiteral("Tavrine2"));
        TMainForm form;
        form.show();
        QApplication::exec();
    };
    TApp::ExceptionReportHook() = [](const QString& message) {
        QMessageBox::critical(nullptr, QStringLiteral("Tavrine2"), message);
    };
}
