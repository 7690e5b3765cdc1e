#include "app/UApp.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <cstdio>

#include "base/UAppFolders.h"
#include "base/UException.h"
#include "base/UGlobals.h"
#include "base/UStrUtils.h"
#include "diagnostics/UExceptionStat.h"
#include "diagnostics/UUpdateCheck.h"

namespace {
TApp*& InstanceSlot() {
    static TApp* instance = nullptr;
    return instance;
}

int& ExitCodeSlot() {
    static int code = 0;
    return code;
}
}  // namespace

TApp::TApp() {
    // The executable's name without folder, with the first ".exe" removed (case matters).
    QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (exe.isEmpty()) exe = QStringLiteral("tavrine2");
    qsizetype at = exe.indexOf(QStringLiteral(".exe"));
    if (at >= 0) exe.remove(at, 4);
    FAppName = exe;
}

TApp::~TApp() {
    if (InstanceSlot() == this) {
        ExitCodeSlot() = FExitCode;
        InstanceSlot() = nullptr;
    }
}

int TApp::ProcessExitCode() {
    return InstanceSlot() ? InstanceSlot()->FExitCode : ExitCodeSlot();
}

TApp* TApp::InstancePointer() {
    return InstanceSlot();
}
bool TApp::HasInstance() {
    return InstanceSlot() != nullptr;
}

TApp* TApp::Instance() {
    if (!InstanceSlot()) throw Exception(QStringLiteral("TApp not create."));
    return InstanceSlot();
}

void TApp::RegisterInstance() {
    InstanceSlot() = this;
}

std::function<void()>& TApp::GuiRunnerHook() {
    static std::function<void()> hook;
    return hook;
}

bool TApp::IsCommandLineMode() {
    return QCoreApplication::arguments().size() > 1;
}

QString TApp::GetSystemInfo() {
    const QLocale locale = QLocale::system();
    return QSysInfo::prettyProductName() + CRLF + QStringLiteral("System Language: ") +
           QLocale::languageToString(locale.language()) + CRLF +
           QStringLiteral("System Decimal Separator: ") + locale.decimalPoint();
}

void TApp::HandleException(const QString& message) {
    GlobalLog()->Error(message);
    if (FGuiMode && TExceptionStat::ReportHook()) TExceptionStat::ReportHook()(message);
    if (TExceptionStat::ErrorLog()) TExceptionStat::ErrorLog()->Clear();
}

void TApp::Run() {
    // 1.-2.
    GlobalLog()->Debug(QStringLiteral("Start ") + FAppName);
    InitGlobals();
    // 3. Unattended: errors escaping the command line are logged and swallowed.
    if (IsCommandLineMode()) {
        Globals().CommandLineMode = true;
        try {
            RunCommandLine();
        } catch (const std::exception& e) {
            GlobalLog()->Debug(ExceptionMessage(e));
            // Nothing else may tell the caller (the log file itself may be what failed).
            std::fprintf(stderr, "%s\n", ExceptionMessage(e).toLocal8Bit().constData());
            if (FExitCode == 0) FExitCode = 2;
        }
        return;
    }
    // 4. Interactive, in this order: the update check asks in the background.
    TUpdateCheck::StartAutomatic();
    FGuiMode = true;
    Globals().GuiMode = true;
    // Beside config.ini and the other files of the tool's one data folder.
    FExceptionLog = std::make_unique<TFileLogAppender>(GetTavrineDataFolder() +
                                                       QStringLiteral("exception.log"));
    FExceptionLog->SetLevelError();
    GlobalLog()->AddAppender(FExceptionLog.get());
    FErrorMemoryLog = std::make_unique<TMemoryLogAppender>();
    FErrorMemoryLog->SetLevelError();
    FErrorMemoryLog->MaxChars = 1024;
    GlobalLog()->AddAppender(FErrorMemoryLog.get());
    TExceptionStat::SetErrorLog(FErrorMemoryLog.get());
    {
        // A request still running ends with the window; its answer has nowhere to go.
        struct TEndUpdateCheck {
            ~TEndUpdateCheck() { TUpdateCheck::WaitForRequests(true); }
        } endUpdateCheck;
        RunGui();
    }
    TExceptionStat::SetErrorLog(nullptr);
    GlobalLog()->RemoveAppender(FErrorMemoryLog.get());
    GlobalLog()->RemoveAppender(FExceptionLog.get());
    FErrorMemoryLog.reset();
    FExceptionLog.reset();
}
