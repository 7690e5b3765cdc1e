/*
 * Builds and tears down the conversion framework of the application object: the session object
 * factory, the DB objects, the batch file creator and the session manager. Construct is called
 * once the derived object is complete, so the virtual creation hooks reach the overrides. Destroy
 * undoes it and runs only once. Run ends by deleting the object.
 */
#include "app/UConvertApp.h"

#include <cstdio>

#include "app/ULogonBatchFileCreator.h"
#include "app/USessionManager.h"
#include "base/UGlobals.h"
#include "base/ULogger.h"
#include "diagnostics/UExceptionStat.h"
#include "session/UConvertSessionObjectFactory.h"

TConvertApp::TConvertApp() = default;

TConvertApp::~TConvertApp() {
    Destroy();
}

TConvertApp* TConvertApp::ConvertApp() {
    auto* app = HasInstance() ? dynamic_cast<TConvertApp*>(TApp::Instance()) : nullptr;
    if (!app) throw Exception(QStringLiteral("TConvertApp not create."));
    return app;
}

void TConvertApp::Construct() {
    // 1. One application object per process.
    if (HasInstance()) throw ESilentAbort();
    // 2. The TApp part (AppName; the exception handler lives in the GUI's application
    //    object, which hands errors to HandleException) was done by TApp's constructor.
    // 3.
    RegisterInstance();
    try {
        // 4.-5.
        CreateSessionObjectFactory();
        CreateDBObjects();
        // 6.
        Globals().SessionObjectFactory = FSessionObjectFactory.get();
        // 7.
        FBatchFileCreator = std::make_unique<TLogonBatchFileCreator>();
        // The logon options come from the factories that CreateDBObjects made, so this must follow
        // that step.
        FBatchFileCreator->SetSourceLogonOption(GetSourceLogonOption());
        FBatchFileCreator->SetDestLogonOption(GetDestLogonOption());
        // 8.
        FSessionManager = std::make_unique<TSessionManager>();
        FSessionManager->SetBatchFileCreator(FBatchFileCreator.get());
    } catch (const std::exception& e) {
        ReportConstructionError(ExceptionMessage(e));
        throw ESilentAbort();
    }
}

void TConvertApp::ReportConstructionError(const QString& message) {
    GlobalLog()->Error(message);
    // The message goes to stderr when the run is unattended or no report hook is installed;
    // otherwise it goes to the hook.
    if (IsCommandLineMode() || !TExceptionStat::ReportHook()) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return;
    }
    TExceptionStat::ReportHook()(message);
}

void TConvertApp::Destroy() {
    // The destructor of each link calls this, and only the first call frees anything.
    if (FDestroyed) return;
    FDestroyed = true;
    if (Globals().SessionObjectFactory == FSessionObjectFactory.get())
        Globals().SessionObjectFactory = nullptr;
    FSessionObjectFactory.reset();
    FreeDBObjects();
    FSessionManager.reset();
    FBatchFileCreator.reset();
}

void TConvertApp::Run() {
    try {
        TApp::Run();
    } catch (...) {
        // The object frees itself even when the run throws, then rethrows. It must therefore be
        // heap-allocated and never touched after Run.
        delete this;
        throw;
    }
    delete this;
}
