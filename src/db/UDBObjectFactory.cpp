/*
 * Builds the objects of a DB kind by creating classes registered under a qualified name, and keeps
 * one kind's long-lived set together. The constructor makes the logon first, because the
 * dictionary and the SQL executor are both created for the logon's connection; the destructor
 * frees them in reverse order. The twin operations copy an open connection's logon values into a
 * new factory that has a connection of its own. The SQL executor creator is a single process-wide
 * function pointer; until it is set, factories get no executor.
 */
#include "db/UDBObjectFactory.h"

#include "base/UDataWriter.h"
#include "base/UException.h"
#include "base/URttiUtil.h"
#include "db/UDBDictionary.h"
#include "db/UDBHelper.h"
#include "db/UDBKinds.h"
#include "db/UDBLogon.h"
#include "db/UDBLogonForm.h"
#include "db/ULogonOption.h"
#include "db/odbc/UUniConnection.h"

#include "formats/UDateFormatParser.h"

namespace {
// A function-local static is initialised on first use, so the slot exists whenever
// SetSqlExecutorCreator is first called. It starts out null.
TDBObjectFactory::TSqlExecutorCreator& SqlExecutorCreator() {
    static TDBObjectFactory::TSqlExecutorCreator creator = nullptr;
    return creator;
}
}  // namespace

TDBObjectFactory::TDBObjectFactory(const QString& kind) : FKind(kind) {
    FLogon.reset(CreateLogon(kind));
    // GetConnection reads FLogon, so this has to follow the logon's creation. CreateDictionary
    // dereferences the connection without checking it for null.
    FDictionary.reset(CreateDictionary(GetConnection()));
    // This is null while no creator is registered. A factory built before registration keeps no
    // executor, because the executor is only created here.
    FSqlExecutor.reset(CreateSqlExecutor(GetConnection()));
}

TDBObjectFactory::~TDBObjectFactory() {
    // The executor and the dictionary use the logon's connection: they go first.
    FSqlExecutor.reset();
    FDictionary.reset();
    FLogon.reset();
}

TUniConnection* TDBObjectFactory::GetConnection() const {
    return FLogon ? FLogon->Connection() : nullptr;
}

std::unique_ptr<TDBObjectFactory> TDBObjectFactory::CreateTwin() const {
    TUniConnection* own = GetConnection();
    // Raises before any twin is built when there is no open connection to copy from.
    if (!own || !own->Connected()) throw Exception(QStringLiteral("Connection is not opened"));
    auto twin = std::make_unique<TDBObjectFactory>(FKind);
    // The twin's connection belongs to its own TDBLogon, so only the logon values are shared, not
    // the connection.
    twin->GetConnection()->CopyLogonFrom(*own);
    return twin;
}

void TDBObjectFactory::ConnectTwin() {
    TUniConnection* connection = GetConnection();
    // Connect raises when it fails, and AfterLogon then does not run.
    connection->Connect();
    GetLogon()->GetLogonOption()->AfterLogon(connection);
}

std::unique_ptr<TDBObjectFactory> TDBObjectFactory::OpenTwin() const {
    std::unique_ptr<TDBObjectFactory> twin = CreateTwin();
    twin->ConnectTwin();
    return twin;
}

QString TDBObjectFactory::QualifiedClassName(const QString& kind, const QString& suffix) {
    // Example: kind "Foo" with suffix "Writer" gives "UFooWriter.TFooWriter".
    return u'U' + kind + suffix + QStringLiteral(".T") + kind + suffix;
}

QString TDBObjectFactory::ResolveKind(const QString& text, const QString& defaultKind) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return defaultKind;
    // Find maps an alias or a provider name to its registered kind. A text that Find does not know
    // is tried as a kind name as it stands.
    const TDBKind* known = TDBKinds::Find(t);
    const QString kind = known ? known->Name : t;
    if (TRttiUtil::IsRegistered(QualifiedClassName(kind, QStringLiteral("DBLogonOption"))))
        return kind;
    // The error lists only the kinds whose logon option class is registered, sorted ignoring case,
    // e.g. "Unknown DB type: foo (known: A, B)".
    QStringList registered;
    for (const QString& name : TDBKinds::Names())
        if (TRttiUtil::IsRegistered(QualifiedClassName(name, QStringLiteral("DBLogonOption"))))
            registered << name;
    registered.sort(Qt::CaseInsensitive);
    throw Exception(QStringLiteral("Unknown DB type: ") + t + QStringLiteral(" (known: ") +
                    registered.join(QStringLiteral(", ")) + u')');
}

TUniConnection* TDBObjectFactory::CreateConnection(const QString& kind) {
    auto* connection = new TUniConnection();
    // No login prompt is shown; the connection uses the credentials set on its properties.
    connection->LoginPrompt = false;
    connection->ProviderName = ProviderNameOfKind(kind);
    return connection;
}

TDBHelper* TDBObjectFactory::CreateDBHelper(const QString& kind) {
    return TRttiUtil::CreateInstanceAs<TDBHelper>(
        QualifiedClassName(kind, QStringLiteral("DBHelper")));
}

TObject* TDBObjectFactory::CreateTableCreator(const QString& kind) {
    return TRttiUtil::CreateInstance(QualifiedClassName(kind, QStringLiteral("TableCreator")));
}

TDBLogonForm* TDBObjectFactory::CreateLogonForm(const QString& kind) {
    return TRttiUtil::CreateComponentAs<TDBLogonForm>(
        QualifiedClassName(kind, QStringLiteral("LogonForm")), nullptr);
}

TDBLogonOption* TDBObjectFactory::CreateDBLogonOption(const QString& kind) {
    return TRttiUtil::CreateInstanceAs<TDBLogonOption>(
        QualifiedClassName(kind, QStringLiteral("DBLogonOption")));
}

TDBLogon* TDBObjectFactory::CreateLogon(const QString& kind) {
    return new TDBLogon(kind);
}

TDBDictionary* TDBObjectFactory::CreateDictionary(TUniConnection* connection) {
    // The kind is derived from the connection's provider name, so the dictionary matches whichever
    // provider the connection was set up for.
    const QString kind = KindOfProviderName(connection->ProviderName);
    TDBDictionary* dictionary = TRttiUtil::CreateInstanceAs<TDBDictionary>(
        QualifiedClassName(kind, QStringLiteral("DBDictionary")));
    // The dictionary is bound to the connection together with a helper of the same kind.
    dictionary->BindConnection(connection, CreateDBHelper(kind));
    return dictionary;
}

TObject* TDBObjectFactory::CreateSqlExecutor(TUniConnection* connection) {
    // Calls the registered creator when one is set and otherwise gives null, which GetSqlExecutor
    // then reports.
    return SqlExecutorCreator() ? SqlExecutorCreator()(connection) : nullptr;
}

void TDBObjectFactory::SetSqlExecutorCreator(TSqlExecutorCreator creator) {
    SqlExecutorCreator() = creator;
}

QString TDBConvertObjectFactory::GetKind() const {
    // Without a connection the kind is empty.
    return FConnection ? KindOfProviderName(FConnection->ProviderName) : QString();
}

TDataWriter* TDBConvertObjectFactory::CreateWriter() const {
    return TRttiUtil::CreateInstanceAs<TDataWriter>(
        TDBObjectFactory::QualifiedClassName(GetKind(), QStringLiteral("Writer")));
}

TDateFormatParser* TDBConvertObjectFactory::CreateDateFormatParser(const QString& kind) {
    return TRttiUtil::CreateInstanceAs<TDateFormatParser>(
        TDBObjectFactory::QualifiedClassName(kind, QStringLiteral("DateFormatParser")));
}
