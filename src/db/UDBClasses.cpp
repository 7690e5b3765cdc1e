#include "UDBClasses.h"

#include "UDBObjectFactory.h"
#include "URttiUtil.h"
#include "UUniSqlExecutor.h"

void RegisterDBClasses() {
    TDBObjectFactory::SetSqlExecutorCreator(
        [](TUniConnection* connection) -> TObject* { return new TUniSqlExecutor(connection); });
}
