#include "UPostgreSQLUniProvider.h"

#include "UAppConfig.h"
#include "UAppFolders.h"

QString TPostgreSQLUniProvider::GetDriver() const {
    return AppConfig().PgOdbcDriver;
}

QString TPostgreSQLUniProvider::GetConnectionString(const TUniConnection& connection) const {
    return FillServerTemplate(AppConfig().PgConnectionTemplate, connection);
}

QString TPostgreSQLUniProvider::GetDriverSettingHint() const {
    return QStringLiteral("Set \"OdbcDriver\" in section \"PostgreSQL\" of ") +
           GetConfigFilePath() +
           QStringLiteral(
               " to a driver name registered with unixODBC or to the path of the "
               "driver library (psqlODBC: package odbc-postgresql).");
}
