#pragma once

#include <QString>
#include <memory>

#include "base/UObject.h"

class QObject;
class TUniConnection;
class TUniNativeConnection;

// The kind-specific half of a connection: how the driver is found and how the connection
// string is written from the connection's server, port, database, user and password.
// Providers are created by name ("<kind>UniProvider.T<kind>UniProvider") and kept for the life
// of the process, one per provider name.
class TUniProvider : public TObject {
public:
    explicit TUniProvider(QObject* owner = nullptr) { (void)owner; }
    ~TUniProvider() override = default;

    virtual QString GetProviderName() const = 0;
    // The driver the connection string names (a registered driver name or a library path).
    virtual QString GetDriver() const = 0;
    // The full connection string for the connection's current values.
    virtual QString GetConnectionString(const TUniConnection& connection) const = 0;
    // How to point the provider at another driver; appended to driver-load errors.
    virtual QString GetDriverSettingHint() const { return QString(); }
    // The native half of a connection for a provider that does not go through ODBC; null
    // (the default) for ODBC providers.
    virtual std::unique_ptr<TUniNativeConnection> CreateNativeConnection() const;

    // The provider of a provider name, created through the class registry on first use as
    // name + "UniProvider.T" + name + "UniProvider".
    static TUniProvider* Find(const QString& providerName);
    static QString QualifiedNameOf(const QString& providerName);

protected:
    // A server connection template filled from the connection: %DRIVER% (GetDriver()),
    // %DATABASE%, %HOSTNAME% (the server), %PORT% (empty when not above 0), %USERNAME%,
    // %PASSWORD%.
    QString FillServerTemplate(const QString& connectionTemplate,
                               const TUniConnection& connection) const;
};
