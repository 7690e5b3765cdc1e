/*
 * Creates objects by name. Factory functions are kept in two hash tables, one for plain objects
 * and one for components that take an owner. Lookup is by exact qualified name; a name that is
 * absent is logged to the global logger and raised as an error. Registering a name again replaces
 * its creator.
 */
#include "base/URttiUtil.h"

#include "base/ULogger.h"

namespace {
struct TRegistry {
    QHash<QString, TRttiUtil::Creator> Creators;
    QHash<QString, TRttiUtil::ComponentCreator> ComponentCreators;
};

TRegistry& Registry() {
    static TRegistry registry;
    return registry;
}

[[noreturn]] void RaiseNotFound(const QString& name) {
    const QString message = QStringLiteral("Can not find class type: ") + name;
    TLog::GetGlobalLogger()->Error(message);
    throw Exception(message);
}
}  // namespace

void TRttiUtil::RegisterCreator(const QString& qualifiedName, Creator creator) {
    // insert replaces any creator already registered under the same name.
    Registry().Creators.insert(qualifiedName, std::move(creator));
}

void TRttiUtil::RegisterComponentCreator(const QString& qualifiedName, ComponentCreator creator) {
    Registry().ComponentCreators.insert(qualifiedName, std::move(creator));
}

bool TRttiUtil::IsRegistered(const QString& qualifiedName) {
    return Registry().Creators.contains(qualifiedName) ||
           Registry().ComponentCreators.contains(qualifiedName);
}

QString TRttiUtil::QualifiedNameOf(const QString& className) {
    // The first character is replaced: "TTxtReader" gives "UTxtReader.TTxtReader".
    return QStringLiteral("U") + className.mid(1) + u'.' + className;
}

TObject* TRttiUtil::CreateInstance(const QString& qualifiedName) {
    auto it = Registry().Creators.constFind(qualifiedName);
    // RaiseNotFound does not return, so the iterator below always points to an entry.
    if (it == Registry().Creators.constEnd()) RaiseNotFound(qualifiedName);
    return (*it)();
}

TObject* TRttiUtil::CreateComponent(const QString& qualifiedName, QObject* owner) {
    auto it = Registry().ComponentCreators.constFind(qualifiedName);
    if (it == Registry().ComponentCreators.constEnd()) RaiseNotFound(qualifiedName);
    return (*it)(owner);
}
