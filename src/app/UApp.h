#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "base/ULogger.h"
#include "base/UObject.h"

// First link of the application class chain: the mode decision and the interactive
// start-up. One application object exists per process.
class TApp : public TObject {
public:
    ~TApp() override;

    // The process-wide instance; raises "TApp not create." when there is none.
    static TApp* Instance();
    static bool HasInstance();

    // false until the interactive mode starts.
    bool GuiMode() const { return FGuiMode; }
    // The executable's file name without directory and without the first ".exe".
    const QString& AppName() const { return FAppName; }

    virtual bool IsCommandLineMode();
    virtual void InitGlobals() {}
    virtual void Run();
    virtual bool RunCommandLine() { return false; }
    virtual void RunGui() = 0;
    virtual QString GetSystemInfo();

    // The answer of the last unattended run, kept for the process exit code.
    int ExitCode() const { return FExitCode; }
    void SetExitCode(int code) { FExitCode = code; }
    // The exit code of the last application object, still known after it was freed (the
    // run frees the object before the entry ends the process).
    static int ProcessExitCode();

    // The application-wide handler of errors that reach the message loop.
    void HandleException(const QString& message);

    // Hook of the GUI library: creates the main window and runs the message loop until
    // it closes.
    static std::function<void()>& GuiRunnerHook();

protected:
    TApp();
    // Records this object as the process-wide instance (construction step 3).
    void RegisterInstance();
    static TApp* InstancePointer();

    int FExitCode = 0;

private:
    bool FGuiMode = false;
    QString FAppName;
    std::unique_ptr<TFileLogAppender> FExceptionLog;
    std::unique_ptr<TMemoryLogAppender> FErrorMemoryLog;
};
