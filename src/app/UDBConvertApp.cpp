/*
 * Gives the application object a database on either side of a conversion. CreateDBObjects derives
 * the two kinds from the conversion name and makes a DB object factory per side, shared when
 * IsSameDB. It also makes a DB convert object factory bound to each connection and publishes all
 * four in the globals. FreeDBObjects withdraws only the globals still pointing at its objects and
 * frees a shared factory once. RunCommandLine lends the factories to the command line processor,
 * which may swap a side's kind through ReplaceDBObjectFactory.
 */
#include "app/UDBConvertApp.h"

#include "app/UDBConvertCmdLineProcessor.h"
#include "app/ULogonBatchFileCreator.h"
#include "base/UGlobals.h"
#include "base/UStrUtils.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/ULogonOption.h"
#include "db/odbc/UOdbcApi.h"
#include "db/odbc/UUniConnection.h"
#include "session/UConvertSessionObjectFactory.h"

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
    // Exact lookup: "PG" gives "Postgres", while "pg" or "DB2" come back unchanged.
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
    // An empty kind leaves the factory null, which marks that side as not a database.
    if (!SourceDBType.isEmpty()) FSourceDBObjectFactory = new TDBObjectFactory(SourceDBType);
    if (IsSameDB())
        FDestDBObjectFactory = FSourceDBObjectFactory;
    else if (!DestDBType.isEmpty())
        FDestDBObjectFactory = new TDBObjectFactory(DestDBType);
    // Both convert factories are always made. A side without a database keeps one that was given
    // no connection.
    FSourceDBConvertObjectFactory = std::make_unique<TDBConvertObjectFactory>();
    FDestDBConvertObjectFactory = std::make_unique<TDBConvertObjectFactory>();
    if (FSourceDBObjectFactory)
        FSourceDBConvertObjectFactory->SetConnection(FSourceDBObjectFactory->GetConnection());
    if (FDestDBObjectFactory)
        FDestDBConvertObjectFactory->SetConnection(FDestDBObjectFactory->GetConnection());
    // The globals are published only after every object exists.
    TGlobals& globals = Globals();
    globals.SourceDBObjectFactory = FSourceDBObjectFactory;
    globals.DestDBObjectFactory = FDestDBObjectFactory;
    globals.SourceDBConvertObjectFactory = FSourceDBConvertObjectFactory.get();
    globals.DestDBConvertObjectFactory = FDestDBConvertObjectFactory.get();
}

void TDBConvertApp::FreeDBObjects() {
    TGlobals& globals = Globals();
    // Each global is cleared only when it is still this object's, so a pointer installed by
    // someone else survives.
    if (globals.SourceDBObjectFactory == FSourceDBObjectFactory)
        globals.SourceDBObjectFactory = nullptr;
    if (globals.DestDBObjectFactory == FDestDBObjectFactory) globals.DestDBObjectFactory = nullptr;
    if (globals.SourceDBConvertObjectFactory == FSourceDBConvertObjectFactory.get())
        globals.SourceDBConvertObjectFactory = nullptr;
    if (globals.DestDBConvertObjectFactory == FDestDBConvertObjectFactory.get())
        globals.DestDBConvertObjectFactory = nullptr;
    // Computed before any delete, so a shared factory is freed once and no freed pointer is
    // compared.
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
    // The processor calls this once a logon names its kind, and it must continue with the returned
    // factory, because the old one is deleted.
    processor.OnChooseDBKind = [this](TDBObjectFactory* current, const QString& kind) {
        return ReplaceDBObjectFactory(current, kind);
    };
    const bool result = processor.Execute();
    // The exit code comes from the processor whatever Execute answered.
    SetExitCode(processor.ExitCode());
    return result;
}

QString TDBConvertApp::ServerVersion(TUniConnection* connection) {
    // The connection asks its driver (or, for a native connection, its library).
    return connection && connection->Connected() ? connection->ServerVersion() : QString();
}

TDBObjectFactory* TDBConvertApp::ReplaceDBObjectFactory(TDBObjectFactory* current,
                                                        const QString& kind) {
    // With IsSameDB, current equals both pointers, so both sides take the one new factory and the
    // old one is deleted once.
    const bool source = current && current == FSourceDBObjectFactory;
    const bool dest = current && current == FDestDBObjectFactory;
    // A factory this object does not own comes back unchanged and nothing is made.
    if (!source && !dest) return current;
    // If construction throws, nothing has been replaced yet; release turns it into the raw owning
    // pointer that the fields hold.
    auto fresh = std::make_unique<TDBObjectFactory>(kind);
    TDBObjectFactory* created = fresh.release();
    TGlobals& globals = Globals();
    if (source) {
        FSourceDBObjectFactory = created;
        SourceDBType = kind;
        FSourceDBConvertObjectFactory->SetConnection(created->GetConnection());
        if (globals.SourceDBObjectFactory == current) globals.SourceDBObjectFactory = created;
    }
    if (dest) {
        FDestDBObjectFactory = created;
        DestDBType = kind;
        FDestDBConvertObjectFactory->SetConnection(created->GetConnection());
        if (globals.DestDBObjectFactory == current) globals.DestDBObjectFactory = created;
    }
    // Without this the batch file creator would keep logon options that belong to the factory
    // about to be deleted.
    if (BatchFileCreator()) {
        BatchFileCreator()->SetSourceLogonOption(GetSourceLogonOption());
        BatchFileCreator()->SetDestLogonOption(GetDestLogonOption());
    }
    // Deleted last, after every holder has been pointed at the new factory.
    delete current;
    return created;
}

QString TDBConvertApp::GetSystemInfo() {
    QString info = TApp::GetSystemInfo();
    auto addLine = [&info](TDBObjectFactory* factory, const char* label) {
        if (!factory || !factory->GetConnection() || !factory->GetConnection()->Connected()) return;
        // Adds one CR LF-prefixed line per side whose connection is open; a missing or closed side
        // adds nothing. With IsSameDB, both lines report the same connection.
        info += CRLF + QLatin1String(label) + ServerVersion(factory->GetConnection());
    };
    addLine(FSourceDBObjectFactory, "Source DB Version: ");
    addLine(FDestDBObjectFactory, "Dest DB Version: ");
    return info;
}

QString TDBConvertApp::DBInfo(TDBObjectFactory* factory) {
    if (!factory || !factory->GetConnection() || !factory->GetConnection()->Connected())
        return QString();
    QString info = QStringLiteral("DB Type: ") + factory->GetKind() + CRLF +
                   QStringLiteral("Version: ") + ServerVersion(factory->GetConnection());
    // Which database: its name, or the file of a file database.
    const QString database = factory->GetConnection()->Database.trimmed();
    // A blank database name adds no line, so the text can end at the version.
    if (!database.isEmpty()) info += CRLF + QStringLiteral("Database: ") + database;
    return info;
}

QString TDBConvertApp::GetSourceDBInfo() const {
    return DBInfo(FSourceDBObjectFactory);
}

QString TDBConvertApp::GetDestDBInfo() const {
    return DBInfo(FDestDBObjectFactory);
}
