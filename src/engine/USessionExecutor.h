#pragma once

#include "UObject.h"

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

protected:
    TTaskSession* FSession = nullptr;
    TConvertOutputer* FOutputer = nullptr;
};
