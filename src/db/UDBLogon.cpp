#include "db/UDBLogon.h"

#include <memory>

#include "base/ULogger.h"
#include "base/URttiUtil.h"
#include "db/UDBHelper.h"
#include "db/UDBLogonForm.h"
#include "db/UDBObjectFactory.h"
#include "db/ULogonOption.h"
#include "db/USSHConnection.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniProvider.h"
#include "db/odbc/UUniQuery.h"

namespace {
// The same error with a text in front and one behind (keeping the database's SQLSTATE and
// code).
[[noreturn]] void RaiseWith(const QString& prefix, const std::exception& e, const QString& suffix) {
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&e))
        throw EDatabaseError(prefix + db->Message() + suffix, db->SqlState(), db->NativeCode());
    throw Exception(prefix + ExceptionMessage(e) + suffix);
}
}  // namespace

TDBLogon::TDBLogon(const QString& kind) : FKind(kind) {
    // 1. The provider of the kind, checked against the provider base class (found by the
    //    provider name of the kind, TDBKind::ProviderName).
    FProvider = TUniProvider::Find(ProviderNameOfKind(kind));
    // 2. The connection and the tunnel.
    FConnection.reset(TDBObjectFactory::CreateConnection(kind));
    FSSH = std::make_unique<TSSHConnection>();
    // 3. The logon options; the dialog is created when it is first shown, so that
    //    unattended runs never need a dialog class.
    FOption.reset(TDBObjectFactory::CreateDBLogonOption(kind));
    FOption->BeforeLogon(FConnection.get());
}

TDBLogon::~TDBLogon() {
    FForm.reset();
    if (FConnection) FConnection->Disconnect();
    if (FSSH) FSSH->CloseTunnel();
}

void TDBLogon::NotePasswordSource(const QString& source) {
    if (!source.isEmpty())
        CmdLineLog()->Info(QStringLiteral("The logon's password comes from ") + source + u'.');
}

QString TDBLogon::KindSuffix() const {
    return QStringLiteral(" (DBType: ") + FKind + u')';
}

bool TDBLogon::LogonFromIni(const QString& file, const QString& section) {
    FOption->LoadFromIni(file, section);
    // A section without a password: from the environment or the kind's password file.
    NotePasswordSource(FOption->FillPassword({}));
    FOption->AssignTo(FConnection.get(), FSSH.get());
    const QString prefix = QStringLiteral("Can not via ini login database ") +
                           FConnection->Database + QStringLiteral(". ");
    if (FOption->UseSSH) {
        try {
            TDBLogonForm::OpenTunnelFor(FConnection.get(), FSSH.get());
        } catch (const std::exception& e) {
            RaiseWith(prefix + QStringLiteral("At SSH connect: "), e, KindSuffix());
        }
    }
    try {
        FConnection->Connect();
    } catch (const std::exception& e) {
        RaiseWith(prefix, e, KindSuffix());
    }
    FOption->AfterLogon(FConnection.get());
    return FConnection->Connected();
}

bool TDBLogon::LogonFromCmdParams(const QStringList& params) {
    FOption->LoadFromCmdParams(params);
    // No password argument: a password file, the environment or the kind's password file.
    NotePasswordSource(FOption->FillPassword(params));
    FOption->AssignTo(FConnection.get(), FSSH.get());
    try {
        FConnection->Connect();
    } catch (const std::exception& e) {
        RaiseWith(QStringLiteral("Can not via cmd login database ") + FConnection->Database +
                      QStringLiteral(". "),
                  e, KindSuffix());
    }
    FOption->AfterLogon(FConnection.get());
    return FConnection->Connected();
}

bool TDBLogon::ShowLogon() {
    const QString formClass =
        TDBObjectFactory::QualifiedClassName(FKind, QStringLiteral("LogonForm"));
    if (!TRttiUtil::IsRegistered(formClass)) return false;
    if (!FForm) {
        FForm.reset(TDBObjectFactory::CreateLogonForm(FKind));
        FForm->SetSSHConnection(FSSH.get());
        FForm->SetDBLogonOption(FOption.get());
    }
    FForm->SetConnection(FConnection.get());
    FForm->SetFormUseMode(fumSingleLogon);
    FForm->ShowModal();
    FOption->AfterLogon(FConnection.get());
    return FConnection->Connected();
}

void TDBLogon::Logoff() {
    FConnection->Disconnect();
    FSSH->CloseTunnel();
}

bool TDBLogon::IsConnected() const {
    return FConnection->Connected();
}

bool TDBLogon::EnsureConnected() {
    std::unique_ptr<TDBHelper> helper(TDBObjectFactory::CreateDBHelper(FKind));
    const QString testSql = helper->GetTestSql();
    bool alive = false;
    if (!testSql.isEmpty() && FConnection->Connected()) {
        try {
            TUniQuery query(FConnection.get());
            query.SetSQL(testSql);
            query.Open();
            query.Close();
            alive = true;
        } catch (const std::exception&) {
            alive = false;
        }
    } else if (testSql.isEmpty()) {
        alive = FConnection->Connected();
    }
    if (!alive) {
        try {
            // A connection the server ended still looks open here; drop it first.
            FConnection->Disconnect();
            FConnection->Connect();
        } catch (const std::exception& e) {
            if (OnShowMessage)
                OnShowMessage(ExceptionMessage(e));
            else
                GlobalLog()->Error(ExceptionMessage(e));
        }
    }
    return FConnection->Connected();
}

QString TDBLogon::GetEntryName() const {
    return FOption->GetEntryName(FConnection.get());
}
