#include "ui/wizard/execution/UConvertSessionExecuteController.h"

#include <QGuiApplication>

#include "app/UApp.h"
#include "app/UDBConvertApp.h"
#include "base/UException.h"
#include "base/UGlobals.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "engine/UBatchOutputer.h"
#include "engine/UConvertSessionExecutor.h"
#include "session/UConvertMiscOptions.h"
#include "session/UConvertSession.h"
#include "session/UConvertTypeOptions.h"
#include "ui/common/UMessageService.h"
#include "ui/wizard/execution/UConvertExecuteUIPackage.h"
#include "ui/wizard/execution/UGUIProgressMonitor.h"
#include "ui/wizard/execution/UProgressConvertOutputer.h"

TConvertSessionExecuteController::TConvertSessionExecuteController()
    : FOutputer(std::make_unique<TProgressConvertOutputer>()),
      FExecutor(std::make_unique<TConvertSessionExecutor>()) {
    FExecutor->SetOutputer(FOutputer.get());
}

TConvertSessionExecuteController::~TConvertSessionExecuteController() = default;

TDataConvertView* TConvertSessionExecuteController::CreateView() {
    auto* package = dynamic_cast<TOutputUIPackage*>(FPackage);
    if (!package)
        throw Exception(
            QStringLiteral("Cast Error: the execution controller needs a "
                           "TOutputUIPackage"));
    FOutputer->AttachControls(package->Progress(), package->Message(), package->Output(),
                              package->Percent(), package->Notify());
    return nullptr;
}

bool TConvertSessionExecuteController::IsRunning() const {
    return FExecutor->IsRunning();
}

bool TConvertSessionExecuteController::CheckConnections() {
    QList<TDBObjectFactory*> factories;
    if (TApp::HasInstance())
        if (auto* app = dynamic_cast<TDBConvertApp*>(TApp::Instance())) {
            if (app->SourceDBObjectFactory()) factories << app->SourceDBObjectFactory();
            if (app->DestDBObjectFactory() &&
                app->DestDBObjectFactory() != app->SourceDBObjectFactory())
                factories << app->DestDBObjectFactory();
        }
    if (factories.isEmpty() && Globals().DestDBObjectFactory)
        factories << Globals().DestDBObjectFactory;
    for (TDBObjectFactory* factory : factories) {
        TDBLogon* logon = factory->GetLogon();
        // A reopen that fails is told through the logon's message (a message box).
        if (!logon->OnShowMessage)
            logon->OnShowMessage = [](const QString& message) { Messages().ShowError(message); };
        if (!logon->EnsureConnected()) return false;
    }
    return true;
}

bool TConvertSessionExecuteController::Run() {
    if (!FSession) throw Exception(QStringLiteral("The execution page has no session."));
    // 1.
    if (!CheckConnections()) return false;
    // 2.
    FOutputer->FileName = FSession->GetMiscOptions()->LogFile;
    FOutputer->Clear();
    FOutputer->Output(QStringLiteral("Converting..."));
    // 3.
    FExecutor->SetSession(FSession);
    const QString title = QGuiApplication::applicationDisplayName();
    struct TTitleBack {
        QString Title;
        ~TTitleBack() {
            if (QGuiApplication::applicationDisplayName() != Title)
                QGuiApplication::setApplicationDisplayName(Title);
        }
    } titleBack{title};
    return FExecutor->Execute();
}

void TConvertSessionExecuteController::Stop() {
    if (!FExecutor->IsRunning()) return;
    FExecutor->Stop();
    QGuiApplication::setApplicationDisplayName(StopTitle());
}

// --- TNItemConvertSessionExecuteController ---

TNItemConvertSessionExecuteController::TNItemConvertSessionExecuteController() = default;
TNItemConvertSessionExecuteController::~TNItemConvertSessionExecuteController() = default;

TDataConvertView* TNItemConvertSessionExecuteController::CreateView() {
    TConvertSessionExecuteController::CreateView();
    auto* package = dynamic_cast<TNItemConvertExecuteUIPackage*>(FPackage);
    if (package && !package->HasGrid()) {
        auto* monitor = new TGUIProgressMonitor();
        monitor->AttachControls(package->BatchProgress(), package->BatchMessage(),
                                package->BatchPercent(), package->BatchNotify());
        const QString noun =
            Session()
                ? TConvertTypeOptions::GetItemNoun(Session()->GetConvertTypeOptions()->SourceType)
                : QStringLiteral("files");
        FBatchOutputer = std::make_unique<TProgressBatchOutputer>(monitor, noun);
    }
    // A results grid comes with pages that have one; this system's folder page has none.
    FExecutor->SetBatchOutputer(FBatchOutputer.get());
    return nullptr;
}
