#pragma once

#include <atomic>

#include "base/UException.h"
#include "base/UObject.h"

class TConvertOutputer;
class TTaskSession;

// Runs a whole session; everything it shows goes through its outputer.
class TSessionExecutor : public TObject {
public:
    // Not owned.
    virtual void SetSession(TTaskSession* session) { FSession = session; }
    // Not owned.
    void SetOutputer(TConvertOutputer* outputer) { FOutputer = outputer; }
    TTaskSession* Session() const { return FSession; }
    TConvertOutputer* Outputer() const { return FOutputer; }

    virtual bool Execute() = 0;
    virtual void Stop() = 0;
    // True from the start of Execute to its end (readable from any thread). A second
    // Execute while one runs raises.
    bool IsRunning() const { return FRunning; }

protected:
    // Marks the executor running for its life; raises when it runs already.
    class TRunningScope {
    public:
        explicit TRunningScope(TSessionExecutor& executor) : FExecutor(executor) {
            if (executor.FRunning.exchange(true))
                throw Exception(QStringLiteral("The session is running already."));
        }
        ~TRunningScope() { FExecutor.FRunning = false; }
        TRunningScope(const TRunningScope&) = delete;
        TRunningScope& operator=(const TRunningScope&) = delete;

    private:
        TSessionExecutor& FExecutor;
    };
    std::atomic<bool> FRunning{false};

    TTaskSession* FSession = nullptr;
    TConvertOutputer* FOutputer = nullptr;
};
