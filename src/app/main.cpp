/*
 * Starts the process: with arguments a console application that initialises the module and logs
 * that nothing was run, otherwise the same start-up under a widget application in GUI builds.
 */
#include <QCoreApplication>

#include "UModuleInit.h"
#include "ULogger.h"

#ifdef TAVRINE_WITH_GUI
#include <QApplication>
#endif

int main(int argc, char* argv[]) {
    // With arguments the process runs unattended and never creates a widget.
    if (argc > 1) {
        QCoreApplication app(argc, argv);
        InitTavrineModule();
        CmdLineLog()->Info(QStringLiteral("Command line processing is not available yet; nothing was run."));
        return 0;
    }
#ifdef TAVRINE_WITH_GUI
    QApplication app(argc, argv);
    InitTavrineModule();
    return 0;
#else
    QCoreApplication app(argc, argv);
    InitTavrineModule();
    return 0;
#endif
}
