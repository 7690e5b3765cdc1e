#include "UDBConvertApp.h"

#include "UConvertSessionObjectFactory.h"
#include "UDBConvertCmdLineProcessor.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UGlobals.h"
#include "ULogonOption.h"
#include "UOdbcApi.h"
#include "UStrUtils.h"
#include "UUniConnection.h"

TDBConvertApp::TDBConvertApp() = default;

TDBConvertApp::~TDBConvertApp() {
    // Here, not in the base destructor, so that FreeDBObjects is this class's.
    Destroy();
}

TDBConvertApp* TDBConvertApp::DBConvertApp() {
    auto* app = HasInstance() ? dynamic_cast<TDBConvertApp*>(TApp::Instance()) : nullptr;
    if (!app) throw Exception(QStringLiteral("TDBConvertApp not create."));
    return app;
}

QString TDBConvertApp::DBKindOf(const QString& abbreviation) {
    static const std::pair<const char*, const char*> kinds[] = {{"My", "Mysql"},
                                                                {"Ora", "Oracle"},
                                                                {"PG", "Postgres"},
                                                                {"Sql", "MsSql"},
                                                                {"Mdb", "Access"}};
    for (const auto& [abbr, kind] : kinds)
        if (abbreviation == QLatin1String(abbr)) return QLatin1String(kind);
    return abbreviation;
}

void TDBConvertApp::GetSourceDBType() {
    SourceDBType = DBKindOf(TextBefore(ConversionName(), QStringLiteral("To")));
}

void TDBConvertApp::GetDestDBType() {
    DestDBType = DBKindOf(TextAfter(ConversionName(), QStringLiteral("To")));
}

void TDBConvertApp::CreateDBObjects() {
    GetSourceDBType();
    GetDestDBType();
    if (!SourceDBType.isEmpty()) FSourceDBObjectFactory = new TDBObjectFactory(SourceDBType);
    if (IsSameDB())
        FDestDBObjectFactory = FSourceDBObjectFactory;
    else if (!DestDBType.isEmpty())
        FDestDBObjectFactory = new TDBObjectFactory(DestDBType);
    FSourceDBConvertObjectFactory = std::make_unique<TDBConvertObjectFactory>();
    FDestDBConvertObjectFactory = std::make_unique<TDBConvertObjectFactory>();
    if (FSourceDBObjectFactory)
        FSourceDBConvertObjectFactory->SetConnection(FSourceDBObjectFactory->GetConnection());
    if (FDestDBObjectFactory)
        FDestDBConvertObjectFactory->SetConnection(FDestDBObjectFactory->GetConnection());
    TGlobals& globals = Globals();
    globals.SourceDBObjectFactory = FSourceDBObjectFactory;
    globals.DestDBObjectFactory = FDestDBObjectFactory;
    globals.SourceDBConvertObjectFactory = FSourceDBConvertObjectFactory.get();
    globals.DestDBConvertObjectFactory = FDestDBConvertObjectFactory.get();
}

void TDBConvertApp::FreeDBObjects() {
    TGlobals& globals = Globals();
    if (globals.SourceDBObjectFactory == FSourceDBObjectFactory)
        globals.SourceDBObjectFactory = nullptr;
    if (globals.DestDBObjectFactory == FDestDBObjectFactory) globals.DestDBObjectFactory = nullptr;
    if (globals.SourceDBConvertObjectFactory == FSourceDBConvertObjectFactory.get())
        globals.SourceDBConvertObjectFactory = nullptr;
    if (globals.DestDBConvertObjectFactory == FDestDBConvertObjectFactory.get())
        globals.DestDBConvertObjectFactory = nullptr;
    const bool same = FDestDBObjectFactory == FSourceDBObjectFactory;
    delete FSourceDBObjectFactory;
    if (!same) delete FDestDBObjectFactory;
    FSourceDBObjectFactory = nullptr;
    FDestDBObjectFactory = nullptr;
    FSourceDBConvertObjectFactory.reset();
    FDestDBConvertObjectFactory.reset();
}

TLogonOption* TDBConvertApp::GetSourceLogonOption() {
    return FSourceDBObjectFactory ? FSourceDBObjectFactory->GetLogon()->GetLogonOption() : nullptr;
}

TLogonOption* TDBConvertApp::GetDestLogonOption() {
    return FDestDBObjectFactory ? FDestDBObjectFactory->GetLogon()->GetLogonOption() : nullptr;
}

bool TDBConvertApp::RunCommandLine() {
    TDBConvertCmdLineProcessor processor(SessionObjectFactory());
    processor.SetDBObjectFactories(FSourceDBObjectFactory, FDestDBObjectFactory);
    processor.SetDBConvertObjectFactories(FSourceDBConvertObjectFactory.get(),
                                          FDestDBConvertObjectFactory.get());
    const bool result = processor.Execute();
    SetExitCode(processor.ExitCode());
    return result;
}

QString TDBConvertApp::ServerVersion(TUniConnection* connection) {
    if (!connection || !connection->Connected()) return QString();
    SQLWCHAR buffer[256];
    SQLSMALLINT length = 0;
    if (!Odbc::Succeeded(
            SQLGetInfoW(connection->Handle(), SQL_DBMS_VER, buffer, sizeof(buffer), &length)))
        return QString();
    return Odbc::FromW(buffer, length / qsizetype(sizeof(SQLWCHAR)));
}

QString TDBConvertApp::GetSystemInfo() {
    QString info = TApp::GetSystemInfo();
    auto addLine = [&info](TDBObjectFactory* factory, const char* label) {
        if (!factory || !factory->GetConnection() || !factory->GetConnection()->Connected()) return;
        info += CRLF + QLatin1String(label) + ServerVersion(factory->GetConnection());
    };
    addLine(FSourceDBObjectFactory, "Source DB Version: ");
    addLine(FDestDBObjectFactory, "Dest DB Version: ");
    return info;
}

QString TDBConvertApp::DBInfo(TDBObjectFactory* factory) {
    if (!factory || !factory->GetConnection() || !factory->GetConnection()->Connected())
        return QString();
    return QStringLiteral("DB Type: ") + factory->GetKind() + CRLF + QStringLiteral("Version: ") +
           ServerVersion(factory->GetConnection());
}

QString TDBConvertApp::GetSourceDBInfo() const {
    return DBInfo(FSourceDBObjectFactory);
}

QString TDBConvertApp::GetDestDBInfo() const {
    return DBInfo(FDestDBObjectFactory);
}
