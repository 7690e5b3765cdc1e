/*
 * Checks the application object chain and its kind table. TTavrine2::Instance creates one object
 * that also answers TConvertApp::ConvertApp and TDBConvertApp::DBConvertApp. That object has no
 * source factory and a destination factory whose parts are also published in Globals(). A second
 * Create throws ESilentAbort and leaves the first object in place. Deleting the object clears the
 * globals, after which each accessor throws with its own message.
 */
#include <gtest/gtest.h>

#include "app/ULogonBatchFileCreator.h"
#include "app/USessionManager.h"
#include "app/UTavrine2.h"
#include "base/UGlobals.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/ULogonOption.h"

namespace {
// Returns the text ExceptionMessage gives for a std::exception the call throws, or an empty string
// when the call returns normally.
QString MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return ExceptionMessage(e);
    }
    return QString();
}
}  // namespace

// One application object: constructed with its factories published, a second construction
// abandoned quietly, and after it is freed every accessor says that none exists.
TEST(AppChain, OneInstanceWithItsFactoriesAndAccessorsAfterFreeing) {
    // Asserted first so that Instance below creates the object rather than returning one left
    // behind by another test.
    ASSERT_FALSE(TApp::HasInstance());
    TTavrine2* app = TTavrine2::Instance();
    EXPECT_EQ(TTavrine2::Instance(), app);
    EXPECT_EQ(TConvertApp::ConvertApp(), app);
    EXPECT_EQ(TDBConvertApp::DBConvertApp(), app);

    // Text files into DB2: no source database, a DB2 destination.
    EXPECT_EQ(app->SourceDBType, "");
    EXPECT_EQ(app->DestDBType, "DB2");
    EXPECT_EQ(app->SourceDBObjectFactory(), nullptr);
    ASSERT_NE(app->DestDBObjectFactory(), nullptr);
    EXPECT_EQ(app->DestDBObjectFactory()->GetKind(), "DB2");
    // Both destination factories report the same connection; on the source side, with an empty
    // source type, the convert factory's connection is null.
    EXPECT_EQ(app->DestDBConvertObjectFactory()->Connection(),
              app->DestDBObjectFactory()->GetConnection());
    EXPECT_EQ(app->SourceDBConvertObjectFactory()->Connection(), nullptr);
    EXPECT_EQ(Globals().SessionObjectFactory,
              static_cast<TConvertSessionObjectFactory*>(app->SessionObjectFactory()));
    EXPECT_EQ(Globals().DestDBObjectFactory, app->DestDBObjectFactory());
    EXPECT_EQ(Globals().DestDBConvertObjectFactory, app->DestDBConvertObjectFactory());
    EXPECT_EQ(app->GetSourceLogonOption(), nullptr);
    EXPECT_EQ(app->GetDestLogonOption(), app->DestDBObjectFactory()->GetLogon()->GetLogonOption());
    // The batch file creator and the session manager are wired to the same destination logon
    // option and creator as the application.
    EXPECT_EQ(app->BatchFileCreator()->DestLogonOption(), app->GetDestLogonOption());
    EXPECT_EQ(app->SessionManager()->BatchFileCreator(), app->BatchFileCreator());
    // Not connected: no version lines, no database information.
    EXPECT_FALSE(app->GetSystemInfo().contains("DB Version"));
    EXPECT_TRUE(app->GetSystemInfo().contains("System Decimal Separator: "));
    EXPECT_EQ(app->GetDestDBInfo(), "");

    // The failed second construction must not disturb the published globals, checked just after.
    EXPECT_THROW(TTavrine2::Create(), ESilentAbort);
    EXPECT_EQ(TApp::Instance(), app);
    EXPECT_EQ(Globals().DestDBObjectFactory, app->DestDBObjectFactory());

    // Deleting the object alone is enough for every Globals() entry below to read null.
    delete app;
    EXPECT_FALSE(TApp::HasInstance());
    EXPECT_EQ(Globals().SessionObjectFactory, nullptr);
    EXPECT_EQ(Globals().DestDBObjectFactory, nullptr);
    EXPECT_EQ(Globals().DestDBConvertObjectFactory, nullptr);
    // Each level of the chain names its own class in the message, so the three strings differ.
    EXPECT_EQ(MessageOf([] { TApp::Instance(); }), "TApp not create.");
    EXPECT_EQ(MessageOf([] { TConvertApp::ConvertApp(); }), "TConvertApp not create.");
    EXPECT_EQ(MessageOf([] { TDBConvertApp::DBConvertApp(); }), "TDBConvertApp not create.");
}

TEST(AppChain, DBKindTableIsExactAndCaseSensitive) {
    const std::pair<const char*, const char*> cases[] = {
        {"My", "Mysql"},   {"Ora", "Oracle"}, {"PG", "Postgres"}, {"Sql", "MsSql"},
        {"Mdb", "Access"}, {"DB2", "DB2"},    {"pg", "pg"},       {"", ""}};
    // Lookups are exact: lowercase pg is not mapped and comes back unchanged, as does the empty
    // string.
    for (const auto& [abbr, kind] : cases) EXPECT_EQ(TDBConvertApp::DBKindOf(abbr), kind) << abbr;
}
