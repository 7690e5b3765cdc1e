#include "UModuleInit.h"

#include "UAppConfig.h"
#include "UAppFolders.h"
#include "UDB2Registration.h"
#include "UDBClasses.h"
#include "UDebugHelper.h"
#include "UFileDownloader.h"
#include "UFormatsClasses.h"
#include "ULogger.h"
#include "UPostgresRegistration.h"
#include "USessionRegistration.h"
#include "USqliteRegistration.h"

void InitTavrineModule() {
    static bool done = false;
    if (done) return;
    done = true;
    TLog::GetGlobalLogger();
    TDebugHelper::Init();
    AppConfig().LoadFromFile(GetConfigFilePath());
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
