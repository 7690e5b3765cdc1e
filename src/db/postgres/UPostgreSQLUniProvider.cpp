#include "UPostgreSQLUniProvider.h"

#include "UAppConfig.h"
#include "UAppFolders.h"
#include "UConnectionString.h"
#include "UUniConnection.h"

QString TPostgreSQLUniProvider::GetDriver() const {
    return AppConfig().PgOdbcDriver;
}

QString TPostgreSQLUniProvider::GetConnectionString(const TUniConnection& connection) const {
    return BuildConnectionString(
        AppConfig().PgConnectionTemplate,
        {{QStringLiteral("DRIVER"), GetDriver()},
         {QStringLiteral("DATABASE"), connection.Database},
         {QStringLiteral("HOSTNAME"), connection.Server},
         {QStringLiteral("PORT"),
          connection.Port > 0 ? QString::number(connection.Port) : QString()},
         {QStringLiteral("USERNAME"), connection.Username},
         {QStringLiteral("PASSWORD"), connection.Password}});
}

QString TPostgreSQLUniProvider::GetDriverSettingHint() const {
    return QStringLiteral("Set \"OdbcDriver\" in section \"PostgreSQL\" of ") +
           GetConfigFilePath() +
           QStringLiteral(
               " to a driver name registered with unixODBC or to the path of the "
               "driver library (psqlODBC: package odbc-postgresql).");
}
