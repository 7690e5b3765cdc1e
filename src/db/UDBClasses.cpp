#include "UDBClasses.h"

#include "UDBObjectFactory.h"
#include "URttiUtil.h"
#include "UTableDestOptions.h"
#include "UUniSqlExecutor.h"

void RegisterDBClasses() {
    TRttiUtil::RegisterClass<TTableDestOptions>();
    TDBObjectFactory::SetSqlExecutorCreator(
        [](TUniConnection* connection) -> TObject* { return new TUniSqlExecutor(connection); });
}
