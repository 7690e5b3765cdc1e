#include <gtest/gtest.h>

#include "app/UTavrine2.h"
#include "base/UStrUtils.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniConnection.h"
#include "tests/cmdline/CmdLineTestSupport.h"

// Once the destination is logged on, the system information and the database information
// carry the server's version; there is no source database to describe.
TEST(App, ConnectedDestinationReportsItsServerVersion) {
    PointDb2AtTestServer();
    TTavrine2* app = TTavrine2::Instance();
    ASSERT_TRUE(app->DestDBObjectFactory()->GetLogon()->LogonFromCmdParams(LogonArgs()));
    const QString version =
        TDBConvertApp::ServerVersion(app->DestDBObjectFactory()->GetConnection());
    EXPECT_FALSE(version.isEmpty());
    EXPECT_TRUE(app->GetSystemInfo().endsWith(CRLF + "Dest DB Version: " + version))
        << app->GetSystemInfo().toStdString();
    EXPECT_FALSE(app->GetSystemInfo().contains("Source DB Version"));
    EXPECT_EQ(app->GetDestDBInfo(),
              "DB Type: DB2" + CRLF + "Version: " + version + CRLF +
                  "Database: " + app->DestDBObjectFactory()->GetConnection()->Database);
    EXPECT_EQ(app->GetSourceDBInfo(), "");
    delete app;
}
