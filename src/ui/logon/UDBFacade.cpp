#include "ui/logon/UDBFacade.h"

#include "app/UDBConvertApp.h"
#include "base/UAppConfig.h"
#include "base/URttiUtil.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniConnection.h"
#include "ui/common/UGuiSettings.h"
#include "ui/common/UMessageService.h"
#include "ui/logon/UDBLogonDlg.h"

TDBObjectFactory* TDBFacade::Factory() const {
    if (!TApp::HasInstance()) return nullptr;
    auto* app = dynamic_cast<TDBConvertApp*>(TApp::Instance());
    return app ? app->DestDBObjectFactory() : nullptr;
}

bool TDBFacade::HasLogonForm(const QString& kind) {
    return TRttiUtil::IsRegistered(
        TDBObjectFactory::QualifiedClassName(kind, QStringLiteral("LogonForm")));
}

TDBObjectFactory* TDBFacade::Replace(TDBObjectFactory* factory, const QString& kind) {
    return TDBConvertApp::DBConvertApp()->ReplaceDBObjectFactory(factory, kind);
}

bool TDBFacade::Logon() {
    TDBObjectFactory* factory = Factory();
    if (!factory) return false;
    // 1. Nothing stays open from before.
    factory->GetLogon()->Logoff();
    // The kind chosen in the settings, else the kind of the last logon dialog.
    QString last = AppConfig().Value(QStringLiteral("General"), QStringLiteral("DefaultDBType"));
    if (last.isEmpty()) last = TGuiSettings::LastDBType();
    if (!last.isEmpty() && last != factory->GetKind() && HasLogonForm(last))
        factory = Replace(factory, last);
    // 2. The dialog; a kind chosen in it replaces the factory and shows that kind's dialog.
    bool connected = false;
    for (;;) {
        connected = factory->GetLogon()->ShowLogon();
        const QString kind = TDBLogonDlg::TakeRequestedKind();
        if (kind.isEmpty() || kind == factory->GetKind() || !HasLogonForm(kind)) break;
        factory = Replace(factory, kind);
        TGuiSettings::SetLastDBType(kind);
    }
    TGuiSettings::SetLastDBType(factory->GetKind());
    // A connection the server ended is reopened before a run; a failure is told.
    factory->GetLogon()->OnShowMessage = [](const QString& message) {
        Messages().ShowError(message);
    };
    return connected;
}

bool TDBFacade::Logoff() {
    TDBObjectFactory* factory = Factory();
    if (!factory) return true;
    factory->GetLogon()->Logoff();
    return !factory->GetLogon()->IsConnected();
}

bool TDBFacade::IsConnected() const {
    TDBObjectFactory* factory = Factory();
    return factory && factory->GetLogon()->IsConnected();
}
