#pragma once

#include "db/odbc/UUniProvider.h"

// The PostgreSQL provider: connects through psqlODBC with the driver and connection
// template of "config.ini" section "PostgreSQL" ("OdbcDriver", default "PostgreSQL
// Unicode"; "ConnectionTemplate").
class TPostgreSQLUniProvider : public TUniProvider {
public:
    using TUniProvider::TUniProvider;

    QString GetProviderName() const override { return QStringLiteral("PostgreSQL"); }
    QString GetDriver() const override;
    QString GetConnectionString(const TUniConnection& connection) const override;
    QString GetDriverSettingHint() const override;

    // The section of "config.ini" and what its keys are without the file.
    static const QString Section;
    static const QString DefaultDriver;
    static const QString DefaultConnectionTemplate;
};
