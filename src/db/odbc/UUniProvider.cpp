/*
 * Finds provider objects by name and fills server connection templates for them. Find creates each
 * provider once through the class registry and keeps it in a process-wide table under a lock;
 * FillServerTemplate hands the connection's fields to BuildConnectionString.
 */
#include "db/odbc/UUniProvider.h"

#include <QHash>
#include <memory>
#include <mutex>

#include "base/URttiUtil.h"
#include "db/odbc/UConnectionString.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniNative.h"

QString TUniProvider::QualifiedNameOf(const QString& providerName) {
    // Example: the name "X" gives "XUniProvider.TXUniProvider".
    return providerName + QStringLiteral("UniProvider.T") + providerName +
           QStringLiteral("UniProvider");
}

TUniProvider* TUniProvider::Find(const QString& providerName) {
    static QHash<QString, std::shared_ptr<TUniProvider>> providers;
    // Connections are opened on more than one thread.
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    // Keys are lower-cased, so names that differ only in letter case share one provider, and the
    // spelling of the first call decides the class name that is created.
    const QString key = providerName.toLower();
    auto it = providers.constFind(key);
    if (it != providers.constEnd()) return it->get();
    // The table holds a shared_ptr to each provider, so the raw pointer returned stays valid for
    // the life of the process.
    std::shared_ptr<TUniProvider> provider(
        TRttiUtil::CreateComponentAs<TUniProvider>(QualifiedNameOf(providerName), nullptr));
    providers.insert(key, provider);
    return provider.get();
}

std::unique_ptr<TUniNativeConnection> TUniProvider::CreateNativeConnection() const {
    return nullptr;
}

QString TUniProvider::FillServerTemplate(const QString& connectionTemplate,
                                         const TUniConnection& connection) const {
    return BuildConnectionString(
        connectionTemplate, {{QStringLiteral("DRIVER"), GetDriver()},
                             {QStringLiteral("DATABASE"), connection.Database},
                             {QStringLiteral("HOSTNAME"), connection.Server},
                             {QStringLiteral("PORT"),
                              connection.Port > 0 ? QString::number(connection.Port) : QString()},
                             {QStringLiteral("USERNAME"), connection.Username},
                             {QStringLiteral("PASSWORD"), connection.Password}});
}
