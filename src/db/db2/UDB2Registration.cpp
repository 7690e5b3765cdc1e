/*
 * Registers DB2 with the database layer. It adds a TDBKind with the DB2 provider name and the
 * mapping from generic field types to DB2 column types. It also adds a creator for the provider
 * component, and registers the helper, dictionary, logon option, writer, table creator and date
 * parser classes by type.
 */
#include "db/db2/UDB2Registration.h"

#include "base/URttiUtil.h"
#include "db/UDBKinds.h"
#include "db/ULogonOption.h"
#include "db/db2/UDB2DBDictionary.h"
#include "db/db2/UDB2DBHelper.h"
#include "db/db2/UDB2DBLogonOption.h"
#include "db/db2/UDB2DateFormatParser.h"
#include "db/db2/UDB2TableCreator.h"
#include "db/db2/UDB2UniProvider.h"
#include "db/db2/UDB2Writer.h"

void RegisterDB2Classes() {
    TDBKind kind;
    kind.Name = QStringLiteral("DB2");
    kind.ProviderName = QStringLiteral("DB2");
    // A date-time column keeps its time of day: "timestamp" (a "date" column would drop it).
    kind.ColumnTypes = QStringList{"integer=integer",
                                   "largeint=bigint",
                                   "bytes=graphic(127)",
                                   "boolean=smallint",
                                   "string=varchar(255)",
                                   "datetime=timestamp",
                                   "date=date",
                                   "time=time",
                                   "float=double",
                                   "blob=blob",
                                   "widestring=vargraphic(255)",
                                   "memo=blob",
                                   "unknown=varchar(255)",
                                   "timestamp=timestamp"};
    TDBKinds::Register(kind);
    // The provider's unit has no "U" in front: "DB2UniProvider.TDB2UniProvider".
    TRttiUtil::RegisterComponentCreator(TUniProvider::QualifiedNameOf(QStringLiteral("DB2")),
                                        [](QObject* owner) { return new TDB2UniProvider(owner); });
    // The remaining classes are registered by type only, with no owner-taking creator.
    TRttiUtil::RegisterClass<TDB2DBHelper>();
    TRttiUtil::RegisterClass<TDB2DBDictionary>();
    TRttiUtil::RegisterClass<TDB2DBLogonOption>();
    TRttiUtil::RegisterClass<TDB2Writer>();
    TRttiUtil::RegisterClass<TDB2TableCreator>();
    TRttiUtil::RegisterClass<TDB2DateFormatParser>();
}
