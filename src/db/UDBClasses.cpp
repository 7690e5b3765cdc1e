/*
 * Installs a creator that gives each connection a TUniSqlExecutor bound to it.
 */
#include "db/UDBClasses.h"

#include "base/URttiUtil.h"
#include "db/UDBObjectFactory.h"
#include "db/UUniSqlExecutor.h"

void RegisterDBClasses() {
    TDBObjectFactory::SetSqlExecutorCreator(
        [](TUniConnection* connection) -> TObject* { return new TUniSqlExecutor(connection); });
}
