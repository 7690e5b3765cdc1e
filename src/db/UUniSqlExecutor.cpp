#include "db/UUniSqlExecutor.h"

#include "base/ULogger.h"
#include "db/UDBHelper.h"
#include "db/odbc/UOdbcApi.h"
#include "db/odbc/UUniScript.h"

TUniSqlExecutor::TUniSqlExecutor() : FScript(std::make_unique<TUniScript>()) {}

TUniSqlExecutor::TUniSqlExecutor(TUniConnection* connection) : TUniSqlExecutor() {
    FConnection = connection;
}

TUniSqlExecutor::~TUniSqlExecutor() = default;

bool TUniSqlExecutor::Execute(const QString& sql) {
    // 1. The text goes to the log.
    GlobalLog()->Debug(sql);
    // 2. Run it; the first failing statement ends the script with the database's message.
    FSucceeded = true;
    FScript->Connection = FConnection;
    FScript->SQL = sql;
    FScript->OnError = [this](const EDatabaseError& error, const QString&) {
        FSucceeded = false;
        throw EDatabaseError(error.Message(), error.SqlState(), error.NativeCode());
    };
    FScript->Execute();
    // 3. Kinds that need it open their connection again.
    if (FConnection) ReopenConnection(FConnection);
    // 4.
    return FSucceeded;
}
