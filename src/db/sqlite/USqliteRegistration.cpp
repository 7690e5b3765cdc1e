/*
 * Registers the SQLite database kind with its map from generic column types to SQLite types, and
 * makes the SQLite provider and its helper classes creatable by name. RegisterSqliteClasses has to
 * run before anything looks up the "Sqlite" kind or these class names.
 */
#include "db/sqlite/USqliteRegistration.h"

#include "base/URttiUtil.h"
#include "db/UDBKinds.h"
#include "db/sqlite/USQLiteUniProvider.h"
#include "db/sqlite/USqliteDBDictionary.h"
#include "db/sqlite/USqliteDBHelper.h"
#include "db/sqlite/USqliteDBLogonOption.h"
#include "db/sqlite/USqliteDateFormatParser.h"
#include "db/sqlite/USqliteTableCreator.h"
#include "db/sqlite/USqliteWriter.h"

void RegisterSqliteClasses() {
    // Date-time values keep their time, and long texts are "text"; no schemas.
    TDBKind kind;
    kind.Name = QStringLiteral("Sqlite");
    kind.ProviderName = QStringLiteral("SQLite");
    // Each entry maps a generic field type on the left to the SQLite column type on the right. The
    // string, widestring and unknown types all become varchar(255), and both bytes and blob become
    // blob.
    kind.ColumnTypes = QStringList{"integer=integer",
                                   "largeint=bigint",
                                   "bytes=blob",
                                   "boolean=boolean",
                                   "string=varchar(255)",
                                   "datetime=timestamp",
                                   "date=date",
                                   "time=time",
                                   "float=double",
                                   "blob=blob",
                                   "widestring=varchar(255)",
                                   "memo=text",
                                   "unknown=varchar(255)",
                                   "timestamp=timestamp"};
    kind.HasSchemas = false;
    // Registered only after every field is set, so the kind is complete when TDBKinds receives it.
    TDBKinds::Register(kind);
    // The provider's unit has no "U" in front: "SQLiteUniProvider.TSQLiteUniProvider".
    TRttiUtil::RegisterComponentCreator(
        TUniProvider::QualifiedNameOf(QStringLiteral("SQLite")),
        [](QObject* owner) { return new TSQLiteUniProvider(owner); });
    // The remaining classes are registered by type alone, and each becomes findable by its class
    // name.
    TRttiUtil::RegisterClass<TSqliteDBHelper>();
    TRttiUtil::RegisterClass<TSqliteDBDictionary>();
    TRttiUtil::RegisterClass<TSqliteDBLogonOption>();
    TRttiUtil::RegisterClass<TSqliteDateFormatParser>();
    TRttiUtil::RegisterClass<TSqliteTableCreator>();
    TRttiUtil::RegisterClass<TSqliteWriter>();
}
