#pragma once

#include "db/ULogonOption.h"

class TDB2DBLogonOption : public TServerDBLogonOption {
public:
    // `Database` is the catalogued database or database name ("Server" in messages).
    QString Protocol;  // "TCPIP" or "Standard"

    bool Validate() override;
    void LoadFromRegistry(const QString& entry) override;
    void SaveToRegistry(const QString& entry) override;
    void LoadFromIni(const QString& file, const QString& section) override;
    void SaveToIni(const QString& file, const QString& section) override;
    void LoadFromCmdParams(const QStringList& params) override;
    QString GetCmdParams() const override;
    void AssignFromConnection(TUniConnection* connection) override;
    // Also passes `Protocol` as the specific option "Protocol", which chooses the
    // connection template.
    void AssignToConnection(TUniConnection* connection) override;
    QString GetDBType() const override { return QStringLiteral("DB2"); }
    QString GetEntryName(TUniConnection* connection) const override;
    QString PasswordParamPrefix() const override { return QStringLiteral("db2_"); }
    QString PasswordVariable() const override { return QStringLiteral("TAVRINE_DB2_PASSWORD"); }

protected:
    QString IniDefaultPort() const override { return QStringLiteral("3306"); }
};
