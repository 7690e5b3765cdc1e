#include "UDB2Registration.h"

#include "UDB2DBDictionary.h"
#include "UDB2DBHelper.h"
#include "UDB2DBLogonOption.h"
#include "UDB2DateFormatParser.h"
#include "UDB2TableCreator.h"
#include "UDB2UniProvider.h"
#include "UDB2Writer.h"
#include "UDBKinds.h"
#include "ULogonOption.h"
#include "URttiUtil.h"

void RegisterDB2Classes() {
    TDBKind kind;
    kind.Name = QStringLiteral("DB2");
    kind.ProviderName = QStringLiteral("DB2");
    kind.ColumnTypes = QStringList{"integer=integer",
                                   "largeint=bigint",
                                   "bytes=graphic(127)",
                                   "boolean=smallint",
                                   "string=varchar(255)",
                                   "datetime=date",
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
    TRttiUtil::RegisterClass<TDB2DBHelper>();
    TRttiUtil::RegisterClass<TDB2DBDictionary>();
    TRttiUtil::RegisterClass<TDB2DBLogonOption>();
    TRttiUtil::RegisterClass<TDB2Writer>();
    TRttiUtil::RegisterClass<TDB2TableCreator>();
    TRttiUtil::RegisterClass<TDB2DateFormatParser>();
}
