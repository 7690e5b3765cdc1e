#pragma once

#include "db/odbc/UUniProvider.h"

// The DB2 provider: connects through the ODBC driver and the connection templates of
// "config.ini" section "DB2" ("OdbcDriver", "ConnectionTemplate",
// "StandardConnectionTemplate"). The "Standard" protocol (a catalogued database) takes the
// standard template, every other protocol the first.
class TDB2UniProvider : public TUniProvider {
public:
    using TUniProvider::TUniProvider;

    QString GetProviderName() const override { return QStringLiteral("DB2"); }
    // "OdbcDriver"; while that is the default, a recorded DB2 CLI driver folder whose
    // library exists is used instead.
    QString GetDriver() const override;
    QString GetConnectionString(const TUniConnection& connection) const override;
    QString GetDriverSettingHint() const override;

    // The DB2 CLI driver folder recorded in the settings store (empty when none).
    static QString CliDriverFolder();
    static void SetCliDriverFolder(const QString& folder);

    // The section of "config.ini" and what its keys are without the file.
    static const QString Section;
    static const QString DefaultDriver;
    static const QString DefaultConnectionTemplate;
    static const QString DefaultStandardConnectionTemplate;
};
