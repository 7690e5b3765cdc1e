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
    : FSession(session), FExecutor(executor), FInterruptNative(false) {
    executor->ClearStop();
    FNative = logon->GetConnection() && logon->GetConnection()->Native();
    FTwin = logon->CreateTwin();
    PointSessionAtRun();
}

TConvertRun::TConvertRun(TDBObjectFactory* logon, TConvertSession* session, TDryRun* dryRun)
    : FSession(session), FDryRun(dryRun), FInterruptNative(true) {
    dryRun->StopRequested = false;
    FNative = logon->GetConnection() && logon->GetConnection()->Native();
    FTwin = logon->CreateTwin();
    PointSessionAtRun();
}

void TConvertRun::PointSessionAtRun() {
    FTwinConvert = std::make_unique<TDBConvertObjectFactory>();
    FTwinConvert->SetConnection(FTwin->GetConnection());
    FSession->UseDestDatabase(FTwin.get(), FTwinConvert.get());
}

TConvertRun::~TConvertRun() {
    // The writers made for the run's connection go before it; new ones work on the
    // logon's connection again.
    FSession->UseDestDatabase(nullptr, nullptr);
    FTwinConvert.reset();
    FTwin.reset();
}

TUniConnection* TConvertRun::Connection() const {
    return FTwin->GetConnection();
}

// Execute:
// 1. The run's own connection opens; a stop that came meanwhile ends the run here.
// 2. The work; afterwards, also after an error, the run's connection closes.
bool TConvertRun::Execute() {
    // 1.
    FTwin->ConnectTwin();
    GlobalLog()->Debug(QStringLiteral("TConvertRun: the run's own connection is open"));
    struct TClose {
        TUniConnection* Connection;
        ~TClose() { Connection->Disconnect(); }
    } close{FTwin->GetConnection()};
    {
        const std::lock_guard<std::mutex> lock(FLock);
        // Stopped before it began (the executor was told so by Stop).
        if (FStop) return false;
    }
    // 2.
    return FExecutor ? FExecutor->Execute() : FDryRun->Execute();
}

void TConvertRun::Stop() {
    const std::lock_guard<std::mutex> lock(FLock);
    const bool first = !FStop.exchange(true);
    if (first && FExecutor) FExecutor->Stop();
    if (FDryRun) FDryRun->StopRequested = true;
    TUniConnection* connection = FTwin->GetConnection();
    // An embedded database's statements of an import are quick, and its interrupt would
    // roll back the file's transaction: the stop flag alone ends the import.
    if (FNative && !FInterruptNative) return;
    connection->Cancel();
}
