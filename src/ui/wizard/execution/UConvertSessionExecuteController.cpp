/*
 * Drives a conversion run from the execution page. The constructor wires the executor to a queued
 * outputer that forwards to the page's progress outputer. Run checks the database connections,
 * prepares the log file and output, then starts a TConvertRun on the background job. The job's
 * Finished signal calls RunEnded, which drops the run and restores the window title that Stop may
 * have changed. The folder variant adds a batch outputer on the page's batch controls when the
 * page has no grid.
 */
#include "ui/wizard/execution/UConvertSessionExecuteController.h"

#include <QGuiApplication>

#include "app/UApp.h"
#include "app/UConvertRun.h"
#include "app/UDBConvertApp.h"
#include "base/UException.h"
#include "base/UGlobals.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "engine/UBatchOutputer.h"
#include "engine/UConvertSessionExecutor.h"
#include "engine/URunEvents.h"
#include "session/UConvertMiscOptions.h"
#include "session/UConvertSession.h"
#include "session/UConvertTypeOptions.h"
#include "ui/common/UBackgroundJob.h"
#include "ui/common/UMessageService.h"
#include "ui/wizard/execution/UConvertExecuteUIPackage.h"
#include "ui/wizard/execution/UGUIProgressMonitor.h"
#include "ui/wizard/execution/UProgressConvertOutputer.h"

TConvertSessionExecuteController::TConvertSessionExecuteController()
    : FOutputer(std::make_unique<TProgressConvertOutputer>()),
      FExecutor(std::make_unique<TConvertSessionExecutor>()),
      FJob(std::make_unique<TBackgroundJob>(QStringLiteral("The import"))) {
    // The queued outputer needs both the page outputer and the job's events, so it can only be
    // built after the initializer list has made them.
    FQueued = std::make_unique<TQueuedConvertOutputer>(FOutputer.get(), FJob->Events());
    FExecutor->SetOutputer(FQueued.get());
    // The job itself is the connection's context object, so the connection ends when FJob is
    // destroyed.
    QObject::connect(FJob.get(), &TBackgroundJob::Finished, FJob.get(), [this] { RunEnded(); });
}

TConvertSessionExecuteController::~TConvertSessionExecuteController() {
    // A run still going is stopped and waited for before what it reports to goes.
    FJob.reset();
}

TDataConvertView* TConvertSessionExecuteController::CreateView() {
    auto* package = dynamic_cast<TOutputUIPackage*>(FPackage);
    if (!package)
        throw Exception(
            QStringLiteral("Cast Error: the execution controller needs a "
                           "TOutputUIPackage"));
    // The page's controls go to the outputer. No view is made, so nullptr is returned below.
    FOutputer->AttachControls(package->Progress(), package->Message(), package->Output(),
                              package->Percent(), package->Notify());
    return nullptr;
}

bool TConvertSessionExecuteController::IsRunning() const {
    return FJob->IsRunning();
}

TDBObjectFactory* TConvertSessionExecuteController::DestFactory() {
    // The application's destination factory is preferred. The global one is used only when there
    // is no TDBConvertApp or it has no destination factory.
    if (TApp::HasInstance())
        if (auto* app = dynamic_cast<TDBConvertApp*>(TApp::Instance()))
            if (app->DestDBObjectFactory()) return app->DestDBObjectFactory();
    return Globals().DestDBObjectFactory;
}

bool TConvertSessionExecuteController::CheckConnections() {
    QList<TDBObjectFactory*> factories;
    if (TApp::HasInstance())
        if (auto* app = dynamic_cast<TDBConvertApp*>(TApp::Instance())) {
            if (app->SourceDBObjectFactory()) factories << app->SourceDBObjectFactory();
            // A factory shared by source and destination is listed once, so it is connected once.
            if (app->DestDBObjectFactory() &&
                app->DestDBObjectFactory() != app->SourceDBObjectFactory())
                factories << app->DestDBObjectFactory();
        }
    // The global destination is used only when the application gave no factory at all. An empty
    // list answers true.
    if (factories.isEmpty() && Globals().DestDBObjectFactory)
        factories << Globals().DestDBObjectFactory;
    for (TDBObjectFactory* factory : factories) {
        TDBLogon* logon = factory->GetLogon();
        // A reopen that fails is told through the logon's message (a message box).
        if (!logon->OnShowMessage)
            logon->OnShowMessage = [](const QString& message) { Messages().ShowError(message); };
        // The first factory that fails to connect ends the check; later factories are not tried.
        if (!logon->EnsureConnected()) return false;
    }
    return true;
}

bool TConvertSessionExecuteController::Run() {
    if (!FSession) throw Exception(QStringLiteral("The execution page has no session."));
    // A second Run while one is going starts nothing and answers false.
    if (FJob->IsRunning()) return false;
    // 1.
    if (!CheckConnections()) return false;
    TDBObjectFactory* logon = DestFactory();
    if (!logon) throw Exception(QStringLiteral("Not logged on."));
    // 2. Every line goes to the log file from the page's outputer, in the order the page
    //    shows them: those the run sends through the queued outputer and those the page
    //    composes itself from the run's figures (the end's summary, a row's error).
    FLogFile = FSession->GetMiscOptions()->LogFile;
    FOutputer->FileName = FLogFile;
    // With the queued outputer writing no file, the page's outputer is the only writer of the log,
    // so no line is written twice.
    FQueued->FileName.clear();
    // Output of any earlier run is cleared before the new one's first line.
    FOutputer->Clear();
    FOutputer->Output(QStringLiteral("Converting..."));
    // 3.
    FExecutor->SetSession(FSession);
    // Only pages that supply a batch outputer get a queued batch outputer for the executor.
    if (TBatchOutputer* batch = PageBatchOutputer()) {
        FQueuedBatch = std::make_unique<TQueuedBatchOutputer>(batch, FJob->Events());
        FExecutor->SetBatchOutputer(FQueuedBatch.get());
    }
    // Saved so RunEnded can put back the title that Stop replaces with StopTitle.
    FTitle = QGuiApplication::applicationDisplayName();
    // Reset so that a run whose work ends without assigning a result leaves Result false.
    FResult = false;
    // The old run is destroyed before the new one is built, rather than after it as a plain
    // assignment would do.
    FRun.reset();
    FRun = std::make_unique<TConvertRun>(logon, FSession, FExecutor.get());
    TConvertRun* run = FRun.get();
    // The raw run pointer stays valid because FRun owns the run until RunEnded resets it after
    // Finished. The second lambda is the job's way to stop the run.
    FJob->Start([this, run] { FResult = run->Execute(); }, [run] { run->Stop(); });
    return true;
}

void TConvertSessionExecuteController::RunEnded() {
    // The session's destination goes back to the logon's connection.
    FRun.reset();
    FOutputer->FileName = FLogFile;
    // The title is set back only when it differs, for example after Stop set "Tavrine2Convert
    // Stop".
    if (QGuiApplication::applicationDisplayName() != FTitle)
        QGuiApplication::setApplicationDisplayName(FTitle);
}

void TConvertSessionExecuteController::Stop() {
    // With no run going there is nothing to stop, and the title is left unchanged.
    if (!FJob->IsRunning()) return;
    FJob->Stop();
    QGuiApplication::setApplicationDisplayName(StopTitle());
}

// --- TNItemConvertSessionExecuteController ---

TNItemConvertSessionExecuteController::TNItemConvertSessionExecuteController() = default;
TNItemConvertSessionExecuteController::~TNItemConvertSessionExecuteController() = default;

TDataConvertView* TNItemConvertSessionExecuteController::CreateView() {
    // The base call attaches the outputer and throws first when the package is not a
    // TOutputUIPackage.
    TConvertSessionExecuteController::CreateView();
    auto* package = dynamic_cast<TNItemConvertExecuteUIPackage*>(FPackage);
    // Without the folder package, or with a grid on the page, FBatchOutputer stays empty, so
    // PageBatchOutputer answers null and Run sets no batch outputer.
    if (package && !package->HasGrid()) {
        auto* monitor = new TGUIProgressMonitor();
        monitor->AttachControls(package->BatchProgress(), package->BatchMessage(),
                                package->BatchPercent(), package->BatchNotify());
        // The noun comes from the session's source type, and "files" is used when no session is
        // set yet.
        const QString noun =
            Session()
                ? TConvertTypeOptions::GetItemNoun(Session()->GetConvertTypeOptions()->SourceType)
                : QStringLiteral("files");
        FBatchOutputer = std::make_unique<TProgressBatchOutputer>(monitor, noun);
    }
    // A results grid comes with pages that have one; this system's folder page has none.
    return nullptr;
}
