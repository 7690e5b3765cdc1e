#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "app/UModuleInit.h"

#ifdef TAVRINE_WITH_GUI
#include <QApplication>
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests never touch the real user's folders: ctest points HOME and the XDG folders
    // into the build tree; make sure they exist.
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        const QByteArray dir = qgetenv(var);
        if (!dir.isEmpty()) QDir().mkpath(QString::fromLocal8Bit(dir));
    }
#ifdef TAVRINE_WITH_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavrine2"));
    InitTavrineModule();
    return RUN_ALL_TESTS();
}
