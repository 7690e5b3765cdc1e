#include "USqliteRegistration.h"

#include "UDBKinds.h"
#include "URttiUtil.h"
#include "USQLiteUniProvider.h"
#include "USqliteDBDictionary.h"
#include "USqliteDBHelper.h"
#include "USqliteDBLogonOption.h"
#include "USqliteDateFormatParser.h"
#include "USqliteTableCreator.h"
#include "USqliteWriter.h"

void RegisterSqliteClasses() {
    // Date-time values keep their time, and long texts are "text"; no schemas.
    TDBKind kind;
    kind.Name = QStringLiteral("Sqlite");
    kind.ProviderName = QStringLiteral("SQLite");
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
    TDBKinds::Register(kind);
    // The provider's unit has no "U" in front: "SQLiteUniProvider.TSQLiteUniProvider".
    TRttiUtil::RegisterComponentCreator(
        TUniProvider::QualifiedNameOf(QStringLiteral("SQLite")),
        [](QObject* owner) { return new TSQLiteUniProvider(owner); });
    TRttiUtil::RegisterClass<TSqliteDBHelper>();
    TRttiUtil::RegisterClass<TSqliteDBDictionary>();
    TRttiUtil::RegisterClass<TSqliteDBLogonOption>();
    TRttiUtil::RegisterClass<TSqliteDateFormatParser>();
    TRttiUtil::RegisterClass<TSqliteTableCreator>();
    TRttiUtil::RegisterClass<TSqliteWriter>();
}
