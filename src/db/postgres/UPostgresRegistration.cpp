#include "UPostgresRegistration.h"

#include "UPostgreSQLUniProvider.h"
#include "UPostgresDBDictionary.h"
#include "UPostgresDBHelper.h"
#include "UPostgresDBLogonOption.h"
#include "UPostgresDateFormatParser.h"
#include "UPostgresTableCreator.h"
#include "UPostgresWriter.h"
#include "URttiUtil.h"

void RegisterPostgresClasses() {
    // The provider's unit has no "U" in front: "PostgreSQLUniProvider.TPostgreSQLUniProvider".
    TRttiUtil::RegisterComponentCreator(
        TUniProvider::QualifiedNameOf(QStringLiteral("PostgreSQL")),
        [](QObject* owner) { return new TPostgreSQLUniProvider(owner); });
    TRttiUtil::RegisterClass<TPostgresDBHelper>();
    TRttiUtil::RegisterClass<TPostgresDBDictionary>();
    TRttiUtil::RegisterClass<TPostgresDBLogonOption>();
    TRttiUtil::RegisterClass<TPostgresDateFormatParser>();
    TRttiUtil::RegisterClass<TPostgresTableCreator>();
    TRttiUtil::RegisterClass<TPostgresWriter>();
}
