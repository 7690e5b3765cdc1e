#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <typeinfo>

#include "base/UException.h"
#include "base/UObject.h"

class QObject;

// Class registry by qualified name: unit name, a point, class name. A class TName of
// unit UName is found as "UName.TName".
class TRttiUtil {
public:
    using Creator = std::function<TObject*()>;
    using ComponentCreator = std::function<TObject*(QObject* owner)>;

    // Registers T under "U" + name + "." + "T" + name, derived from T's class name.
    template <class T>
    static void RegisterClass() {
        RegisterCreator(QualifiedNameOf(ClassNameOf(typeid(T).name())), [] { return new T(); });
    }
    // Registers a component class, created with an owner.
    template <class T>
    static void RegisterComponent() {
        RegisterComponentCreator(QualifiedNameOf(ClassNameOf(typeid(T).name())),
                                 [](QObject* owner) { return new T(owner); });
    }
    static void RegisterCreator(const QString& qualifiedName, Creator creator);
    static void RegisterComponentCreator(const QString& qualifiedName, ComponentCreator creator);
    static bool IsRegistered(const QString& qualifiedName);

    // "UName.TName" for a class name "TName".
    static QString QualifiedNameOf(const QString& className);

    // Unknown names log "Can not find class type: " + name (error, "Global") and raise it.
    static TObject* CreateInstance(const QString& qualifiedName);
    static TObject* CreateComponent(const QString& qualifiedName, QObject* owner);

    // Creates and checks the class: an object of another class raises
    // "Cast Error: TObject to " + expected + ", Real type: " + real (and is freed).
    template <class T>
    static T* CreateInstanceAs(const QString& qualifiedName) {
        return CastOrRaise<T>(CreateInstance(qualifiedName), QStringLiteral("TObject"));
    }
    template <class T>
    static T* CreateComponentAs(const QString& qualifiedName, QObject* owner) {
        return CastOrRaise<T>(CreateComponent(qualifiedName, owner), QStringLiteral("TComponent"));
    }

    template <class T>
    static T* CastOrRaise(TObject* object, const QString& baseName) {
        if (auto* typed = dynamic_cast<T*>(object)) return typed;
        QString real = object ? object->ClassName() : QStringLiteral("nil");
        delete object;
        throw Exception(QStringLiteral("Cast Error: ") + baseName + QStringLiteral(" to ") +
                        ClassNameOf(typeid(T).name()) + QStringLiteral(", Real type: ") + real);
    }
};
