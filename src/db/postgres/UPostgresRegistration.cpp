/*
 * Registers the PostgreSQL database kind (name, alias, column types and Boolean literals) with
 * TDBKinds. It also registers a creator for the PostgreSQL provider under its qualified name, and
 * puts the PostgreSQL helper, dictionary, logon option, date parser, table creator and writer into
 * the RTTI registry so they can be created by name.
 */
#include "db/postgres/UPostgresRegistration.h"

#include "base/URttiUtil.h"
#include "db/UDBKinds.h"
#include "db/postgres/UPostgreSQLUniProvider.h"
#include "db/postgres/UPostgresDBDictionary.h"
#include "db/postgres/UPostgresDBHelper.h"
#include "db/postgres/UPostgresDBLogonOption.h"
#include "db/postgres/UPostgresDateFormatParser.h"
#include "db/postgres/UPostgresTableCreator.h"
#include "db/postgres/UPostgresWriter.h"

void RegisterPostgresClasses() {
    // Date-time values keep their time (a "date" column would drop it), and long texts are
    // "text", read and written like any other text.
    TDBKind kind;
    // "Postgres" is the same text that the logon option's GetDBType answers, and "PostgreSQL" is
    // the same name the provider creator below is registered under.
    kind.Name = QStringLiteral("Postgres");
    kind.ProviderName = QStringLiteral("PostgreSQL");
    kind.Aliases = QStringList{"PG"};
    // Each entry has the form "field kind=column type". Strings, wide strings and unknown kinds
    // get varchar(255), the same default the table creator uses; both datetime and timestamp map
    // to timestamp.
    kind.ColumnTypes = QStringList{"integer=integer",
                                   "largeint=bigint",
                                   "bytes=bytea",
                                   "boolean=boolean",
                                   "string=varchar(255)",
                                   "datetime=timestamp",
                                   "date=date",
                                   "time=time",
                                   "float=double precision",
                                   "blob=bytea",
                                   "widestring=varchar(255)",
                                   "memo=text",
                                   "unknown=varchar(255)",
                                   "timestamp=timestamp"};
    // Boolean values are written as PostgreSQL's true and false literals.
    kind.TrueLiteral = QStringLiteral("true");
    kind.FalseLiteral = QStringLiteral("false");
    TDBKinds::Register(kind);
    // The provider's unit has no "U" in front: "PostgreSQLUniProvider.TPostgreSQLUniProvider".
    TRttiUtil::RegisterComponentCreator(
        TUniProvider::QualifiedNameOf(QStringLiteral("PostgreSQL")),
        [](QObject* owner) { return new TPostgreSQLUniProvider(owner); });
    // Each RegisterClass makes the class creatable by its name through TRttiUtil.
    TRttiUtil::RegisterClass<TPostgresDBHelper>();
    TRttiUtil::RegisterClass<TPostgresDBDictionary>();
    TRttiUtil::RegisterClass<TPostgresDBLogonOption>();
    TRttiUtil::RegisterClass<TPostgresDateFormatParser>();
    TRttiUtil::RegisterClass<TPostgresTableCreator>();
    TRttiUtil::RegisterClass<TPostgresWriter>();
}
