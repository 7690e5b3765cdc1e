#include "UDB2Registration.h"

#include "UDB2DBDictionary.h"
#include "UDB2DBHelper.h"
#include "UDB2TableCreator.h"
#include "UDB2UniProvider.h"
#include "UDB2Writer.h"
#include "ULogonOption.h"
#include "URttiUtil.h"

void RegisterDB2Classes() {
    // The provider's unit has no "U" in front: "DB2UniProvider.TDB2UniProvider".
    TRttiUtil::RegisterComponentCreator(TUniProvider::QualifiedNameOf(QStringLiteral("DB2")),
                                        [](QObject* owner) { return new TDB2UniProvider(owner); });
    TRttiUtil::RegisterClass<TDB2DBHelper>();
    TRttiUtil::RegisterClass<TDB2DBDictionary>();
    TRttiUtil::RegisterClass<TDB2DBLogonOption>();
    TRttiUtil::RegisterClass<TDB2Writer>();
    TRttiUtil::RegisterClass<TDB2TableCreator>();
}
