/*
 * Runs the one-time start-up of the process in a fixed order: logging, settings, log level, class
 * registrations, then the file downloader; later calls return at once.
 */
#include "app/UModuleInit.h"

#include "app/UFileDownloader.h"
#include "base/UAppConfig.h"
#include "base/UAppFolders.h"
#include "base/UDebugHelper.h"
#include "base/ULogger.h"
#include "db/UDBClasses.h"
#include "db/db2/UDB2Registration.h"
#include "db/postgres/UPostgresRegistration.h"
#include "db/sqlite/USqliteRegistration.h"
#include "formats/UFormatsClasses.h"
#include "session/USessionRegistration.h"

void InitTavrineModule() {
    static bool done = false;
    if (done) return;
    done = true;
    // The logger exists before the settings load, which may log a bad AnsiCodePage.
    TLog::GetGlobalLogger();
    TDebugHelper::Init();
    AppConfig().LoadFromFile(GetConfigFilePath());
    // Read only after the file is loaded; without a LogLevel key the level is "Debug".
    TDebugHelper::SetLevelName(AppConfig().Value(
        QStringLiteral("General"), QStringLiteral("LogLevel"), QStringLiteral("Debug")));
    // Class registrations of the subsystems follow here.
    RegisterFormatsClasses();
    RegisterDB2Classes();
    RegisterSqliteClasses();
    RegisterPostgresClasses();
    RegisterSessionClasses();
    RegisterDBClasses();
    // Sessions whose source is a URL download it through this.
    InstallFileDownloader();
}
