/*
 * Supplies the DB2 specifics of ODBC connections: which driver to load, which connection template
 * to fill, and what hint to give when the driver can't be loaded. The CLI driver folder lives in
 * the logon list settings. While config.ini leaves the driver at its default name, the library in
 * that folder takes its place.
 */
#include "db/db2/UDB2UniProvider.h"

#include <QFileInfo>
#include <QSettings>

#include "db/ULogonOption.h"

#include "base/UAppConfig.h"
#include "base/UAppFolders.h"
#include "db/odbc/UUniConnection.h"

const QString TDB2UniProvider::Section = QStringLiteral("DB2");
const QString TDB2UniProvider::DefaultDriver = QStringLiteral("IBM DB2 ODBC DRIVER");
const QString TDB2UniProvider::DefaultConnectionTemplate = QStringLiteral(
    "DRIVER=%DRIVER%;DATABASE=%DATABASE%;HOSTNAME=%HOSTNAME%;PORT=%PORT%;PROTOCOL=TCPIP;"
    "UID=%USERNAME%;PWD=%PASSWORD%");
const QString TDB2UniProvider::DefaultStandardConnectionTemplate =
    QStringLiteral("DSN=%DATABASE%;UID=%USERNAME%;PWD=%PASSWORD%");

// The folder is read from the settings on every call, under the same key that SetCliDriverFolder
// writes, so a newly set folder is seen by the next GetDriver.
QString TDB2UniProvider::CliDriverFolder() {
    auto settings = OpenLogonListSettings(QStringLiteral("Software\\Quorvane\\DB2List"));
    // The value is created empty when first read, as the folder dialog expects it.
    if (!settings->contains(QStringLiteral("CLIDriverFolder")))
        settings->setValue(QStringLiteral("CLIDriverFolder"), QString());
    // Blanks around the stored folder are dropped, so a folder made only of blanks counts as none.
    return settings->value(QStringLiteral("CLIDriverFolder")).toString().trimmed();
}

void TDB2UniProvider::SetCliDriverFolder(const QString& folder) {
    OpenLogonListSettings(QStringLiteral("Software\\Quorvane\\DB2List"))
        ->setValue(QStringLiteral("CLIDriverFolder"), folder);
}

QString TDB2UniProvider::GetDriver() const {
    const QString configured =
        AppConfig().Value(Section, QStringLiteral("OdbcDriver"), DefaultDriver);
    // The folder is consulted only while the configured driver equals the default name; any other
    // name or path is returned unchanged. Example: folder "/opt/clidriver" with
    // "/opt/clidriver/lib/libdb2o.so" present gives that path; if the file is missing, "IBM DB2
    // ODBC DRIVER" is returned.
    if (configured == DefaultDriver) {
        const QString folder = CliDriverFolder();
        if (!folder.isEmpty()) {
            const QString library = folder + QStringLiteral("/lib/libdb2o.so");
            if (QFileInfo::exists(library)) return library;
        }
    }
    return configured;
}

QString TDB2UniProvider::GetConnectionString(const TUniConnection& connection) const {
    const QString protocol = connection.SpecificOptions.Value(QStringLiteral("Protocol"));
    // An explicit Protocol option decides, and "Standard" in any letter case picks the DSN
    // template. Without one, an empty Server means a catalogued database. Example: Protocol
    // "TCPIP" takes ConnectionTemplate, while no Protocol with Server " " takes
    // StandardConnectionTemplate.
    const bool standard =
        protocol.isEmpty() ? connection.Server.trimmed().isEmpty()
                           : protocol.compare(QStringLiteral("Standard"), Qt::CaseInsensitive) == 0;
    const QString connectionTemplate =
        standard ? AppConfig().Value(Section, QStringLiteral("StandardConnectionTemplate"),
                                     DefaultStandardConnectionTemplate)
                 : AppConfig().Value(Section, QStringLiteral("ConnectionTemplate"),
                                     DefaultConnectionTemplate);
    // The placeholders are filled by the base class's FillServerTemplate.
    return FillServerTemplate(connectionTemplate, connection);
}

QString TDB2UniProvider::GetDriverSettingHint() const {
    // The hint names the actual config.ini path so the user knows which file to edit.
    return QStringLiteral("Set \"OdbcDriver\" in section \"DB2\" of ") + GetConfigFilePath() +
           QStringLiteral(
               " to a driver name registered with unixODBC or to the path of the driver library,"
               " or record the DB2 CLI driver folder with \"Configure DB2 CLI Driver\".");
}
