#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "app/UCmdLineProcessor.h"
#include "app/UModuleInit.h"
#include "app/UTavrine2.h"

#ifdef TAVRINE_WITH_GUI
#include "ui/mainwindow/UGuiApplication.h"
#endif

int main(int argc, char* argv[]) {
    // The platform's application object: with arguments the process runs unattended and
    // never creates a widget (it needs no display); without, the interactive tool starts.
    std::unique_ptr<QCoreApplication> platform;
#ifdef TAVRINE_WITH_GUI
    if (argc > 1) {
        platform = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        platform = std::make_unique<TGuiApplication>(argc, argv);
        InstallGuiHooks();
    }
#else
    platform = std::make_unique<QCoreApplication>(argc, argv);
#endif
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavrine2"));

    // Module initialisation, the application object, its run (which frees it).
    try {
        InitTavrineModule();
        TTavrine2::Instance()->Run();
    } catch (const ESilentAbort&) {
        // The construction was abandoned; its reason was reported already.
        return ecNotRun;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", ExceptionMessage(e).toLocal8Bit().constData());
        return ecNotRun;
    }
    return TApp::ProcessExitCode();
}
