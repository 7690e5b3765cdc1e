#include "USqliteRegistration.h"

#include "URttiUtil.h"
#include "USQLiteUniProvider.h"
#include "USqliteDBDictionary.h"
#include "USqliteDBHelper.h"
#include "USqliteDBLogonOption.h"
#include "USqliteDateFormatParser.h"
#include "USqliteTableCreator.h"
#include "USqliteWriter.h"

void RegisterSqliteClasses() {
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
