#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "app/UCmdLineProcessor.h"
#include "app/UCmdLineUsage.h"
#include "app/UModuleInit.h"
#include "app/UTavrine2.h"

#ifdef TAVRINE_WITH_GUI
#include "ui/mainwindow/UGuiApplication.h"
#endif

int main(int argc, char* argv[]) {
    // "--help" and "--version" answer before anything else: no application object, no
    // display, no log.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (const TInfoOption info = InfoOptionOf(arguments); info != TInfoOption::None) {
        std::fputs(InfoOptionText(info).toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : ecNotRun;
    }

    // The platform's application object: with arguments the process runs unattended and
    // never creates a widget (it needs no display); without, the interactive tool starts.
    // A session or workspace file alone starts the interactive tool on it, and is kept
    // out of the application's arguments (any argument there means unattended).
    std::unique_ptr<QCoreApplication> platform;
#ifdef TAVRINE_WITH_GUI
    const QString startFile = FileToOpenOf(arguments);
    int guiArgc = 1;
    if (argc > 1 && startFile.isEmpty()) {
        platform = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        platform = std::make_unique<TGuiApplication>(startFile.isEmpty() ? argc : guiArgc, argv);
        InstallGuiHooks(startFile);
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
