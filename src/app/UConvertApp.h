#pragma once

#include <memory>

#include "app/UDataApp.h"
#include "base/UException.h"

class TConvertSessionObjectFactory;
class TLogonBatchFileCreator;
class TLogonOption;
class TSessionManager;

// Ends a construction quietly: the entry catches it and ends the process without a
// message (the reason, if any, was reported before it was raised).
class ESilentAbort : public Exception {
public:
    ESilentAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

// Link of the application class chain that owns the conversion framework: the session
// object factory, the session manager and the batch file creator.
class TConvertApp : public TDataApp {
public:
    ~TConvertApp() override;

    // The instance typed as TConvertApp; raises "TConvertApp not create." when there is none.
    static TConvertApp* ConvertApp();

    // The inherited run, then the application object frees itself.
    void Run() override;

    virtual void CreateDBObjects() {}
    virtual void FreeDBObjects() {}
    virtual void CreateSessionObjectFactory() = 0;
    // The logon options of each side's database, none when that side is not a database.
    virtual TLogonOption* GetSourceLogonOption() { return nullptr; }
    virtual TLogonOption* GetDestLogonOption() { return nullptr; }

    TConvertSessionObjectFactory* SessionObjectFactory() const {
        return FSessionObjectFactory.get();
    }
    TSessionManager* SessionManager() const { return FSessionManager.get(); }
    TLogonBatchFileCreator* BatchFileCreator() const { return FBatchFileCreator.get(); }

protected:
    TConvertApp();

    // The construction sequence. It runs once the object is complete, so that the
    // overrides of the later links take part (C++ constructors dispatch virtual calls to
    // their own class only). Raises ESilentAbort when an instance exists already or when a
    // step fails; the failure's message is shown through the exception report first.
    void Construct();
    // Frees what Construct made, in the order of the destruction; the destructor of each
    // link that adds objects calls it, so that its own overrides still run.
    void Destroy();

    std::unique_ptr<TConvertSessionObjectFactory> FSessionObjectFactory;

private:
    // Shows the message of a failed construction: the exception report in the interactive
    // tool, the error stream and the debug log when unattended (no window is ever shown).
    void ReportConstructionError(const QString& message);

    std::unique_ptr<TSessionManager> FSessionManager;
    std::unique_ptr<TLogonBatchFileCreator> FBatchFileCreator;
    bool FDestroyed = false;
};
