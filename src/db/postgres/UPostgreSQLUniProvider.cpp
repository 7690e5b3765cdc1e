/*
 * Supplies the PostgreSQL ODBC settings: the driver name and the connection template are read from
 * the "PostgreSQL" section of the application configuration, each falling back to the constants
 * below, and the template goes with the connection to FillServerTemplate. The hint names the key,
 * the section and the configuration file to edit.
 */
#include "db/postgres/UPostgreSQLUniProvider.h"

#include "base/UAppConfig.h"
#include "base/UAppFolders.h"

const QString TPostgreSQLUniProvider::Section = QStringLiteral("PostgreSQL");
const QString TPostgreSQLUniProvider::DefaultDriver = QStringLiteral("PostgreSQL Unicode");
// Results are read through a server cursor in portions of 1000 rows, not whole at once.
const QString TPostgreSQLUniProvider::DefaultConnectionTemplate = QStringLiteral(
    "DRIVER={%DRIVER%};SERVER=%HOSTNAME%;PORT=%PORT%;DATABASE=%DATABASE%;UID=%USERNAME%;"
    "PWD=%PASSWORD%;UseDeclareFetch=1;Fetch=1000");

// A configured "OdbcDriver" value wins over DefaultDriver.
QString TPostgreSQLUniProvider::GetDriver() const {
    return AppConfig().Value(Section, QStringLiteral("OdbcDriver"), DefaultDriver);
}

QString TPostgreSQLUniProvider::GetConnectionString(const TUniConnection& connection) const {
    return FillServerTemplate(
        AppConfig().Value(Section, QStringLiteral("ConnectionTemplate"), DefaultConnectionTemplate),
        connection);
}

// The driver may be given as a registered unixODBC name or as a library path.
QString TPostgreSQLUniProvider::GetDriverSettingHint() const {
    return QStringLiteral("Set \"OdbcDriver\" in section \"PostgreSQL\" of ") +
           GetConfigFilePath() +
           QStringLiteral(
               " to a driver name registered with unixODBC or to the path of the "
               "driver library (psqlODBC: package odbc-postgresql).");
}
