#include "app/UConvertRun.h"

#include "base/UException.h"
#include "base/ULogger.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniConnection.h"
#include "engine/UConvertSessionExecutor.h"
#include "engine/UDryRun.h"
#include "session/UConvertSession.h"

TConvertRun::TConvertRun(TDBObjectFactory* logon, TConvertSession* session,
                         TConvertSessionExecutor* executor)
    : FLogon(logon), FSession(session), FExecutor(executor), FInterruptNative(false) {
    executor->ClearStop();
}

TConvertRun::TConvertRun(TDBObjectFactory* logon, TConvertSession* session, TDryRun* dryRun)
    : FLogon(logon), FSession(session), FDryRun(dryRun), FInterruptNative(true) {
    dryRun->StopRequested = false;
}

TConvertRun::~TConvertRun() = default;

TUniConnection* TConvertRun::Connection() const {
    const std::lock_guard<std::mutex> lock(FLock);
    return FTwin ? FTwin->GetConnection() : nullptr;
}

// Execute:
// 1. The run's own connection, a twin of the logon's, and a convert factory on it.
// 2. The session's destination works on it; a stop that came meanwhile reaches the work.
// 3. The work; afterwards, also after an error, the destination goes back to the logon's
//    connection and the run's connection is closed.
bool TConvertRun::Execute() {
    if (!FLogon || !FSession) throw Exception(QStringLiteral("The run has no session."));
    // 1.
    std::unique_ptr<TDBObjectFactory> twin = FLogon->OpenTwin();
    auto convert = std::make_unique<TDBConvertObjectFactory>();
    convert->SetConnection(twin->GetConnection());
    GlobalLog()->Debug(QStringLiteral("TConvertRun: the run's own connection is open"));
    // 2.
    FSession->UseDestDatabase(twin.get(), convert.get());
    {
        const std::lock_guard<std::mutex> lock(FLock);
        FTwin = std::move(twin);
        FTwinConvert = std::move(convert);
    }
    struct TBack {
        TConvertRun* Run;
        ~TBack() {
            // The writers made for the run's connection go before it.
            Run->FSession->UseDestDatabase(nullptr, nullptr);
            std::unique_ptr<TDBObjectFactory> twin;
            std::unique_ptr<TDBConvertObjectFactory> convert;
            {
                const std::lock_guard<std::mutex> lock(Run->FLock);
                twin = std::move(Run->FTwin);
                convert = std::move(Run->FTwinConvert);
            }
        }
    } back{this};
    if (FStop) {
        // Stopped before it began: nothing runs.
        const std::lock_guard<std::mutex> lock(FLock);
        if (FExecutor) FExecutor->Stop();
        return false;
    }
    // 3.
    return FExecutor ? FExecutor->Execute() : FDryRun->Execute();
}

void TConvertRun::Stop() {
    const bool first = !FStop.exchange(true);
    const std::lock_guard<std::mutex> lock(FLock);
    if (first && FExecutor) FExecutor->Stop();
    if (FDryRun) FDryRun->StopRequested = true;
    if (!FTwin) return;
    TUniConnection* connection = FTwin->GetConnection();
    // An embedded database's statements of an import are quick, and its interrupt would
    // roll back the file's transaction: the stop flag alone ends the import.
    if (connection->Native() && !FInterruptNative) return;
    connection->Cancel();
}
