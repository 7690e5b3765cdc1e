#pragma once

#include <QHash>
#include <QString>
#include <memory>

#include "base/UNameValueList.h"
#include "base/UObject.h"
#include "session/UConvertSessionPartsFactory.h"
#include "session/UConvertTypeOptions.h"

class TConvertOutputer;
class TConvertSession;
class TDestOptions;
class TDestSetOptions;
class TItemMapOptions;
class TSessionExecutor;
class TSourceOptions;
class TSourceSetChoiceOptions;
class TSourceSetOptions;
class TTaskSession;

// Creates sessions and the objects that run them from session files.
class TSessionObjectFactory : public TObject {
public:
    virtual bool IsSessionFile(const QString& path) const = 0;
    virtual std::unique_ptr<TTaskSession> LoadSession(const QString& path) = 0;
    // LoadSession for a run: a session file that lacks what a run needs is refused first,
    // with an error naming what is missing.
    virtual std::unique_ptr<TTaskSession> LoadSessionToRun(const QString& path);
    virtual std::unique_ptr<TSessionExecutor> NewExecutor(const QString& path) = 0;
    virtual std::unique_ptr<TConvertOutputer> NewLogOutputer(const QString& path,
                                                             const QString& logFile) = 0;
};

// Everything that depends on the source kind, the destination kind or the multiplicity
// of a convert type, created from registration tables: classes named there are created
// through the class registry under QualifiedName.
//
// The four Register operations fill the tables; Init calls them once, in order, and the
// concrete factory's constructor calls Init.
class TConvertSessionObjectFactory : public TSessionObjectFactory,
                                     public TConvertSessionPartsFactory {
public:
    TConvertSessionObjectFactory();
    ~TConvertSessionObjectFactory() override;

    // Exact extension (with its point, letter case significant) is registered.
    bool IsSessionFile(const QString& path) const override;
    std::unique_ptr<TTaskSession> LoadSession(const QString& path) override;
    std::unique_ptr<TTaskSession> LoadSessionToRun(const QString& path) override;
    virtual void RegisterExtensions() = 0;
    virtual void RegisterSessionFileSettings() = 0;
    virtual void RegisterForms() = 0;
    virtual void RegisterClasses() = 0;

    // Fills the tables (the four Register operations, in order).
    void Init();

    // Registration.
    void AddExtension(const QString& extWithPoint, const QString& convertType);
    void AddSessionFileSetting(const QString& convertType, const TSessionFileSetting& setting);
    void AddSourceClass(const QString& type, const QString& role, const QString& className);
    void AddDestClass(const QString& type, const QString& role, const QString& className);

    // The class name registered for a type and role ("Csv" and "Tsv" are "Txt").
    QString GetSourceTypeClass(const QString& type, const QString& role) const;
    QString GetDestTypeClass(const QString& type, const QString& role) const;
    // All fields empty when the convert type is not registered.
    TSessionFileSetting GetSessionFileSetting(const QString& convertType) const;
    // Empty when not registered.
    QString GetConvertTypeByExt(const QString& extWithPoint) const override;
    static bool IsFileType(const QString& type);
    static QString GetItemNoun(const QString& setType) {
        return TConvertTypeOptions::GetItemNoun(setType);
    }
    // A new session on the options (owned by it from now on), with its file setting.
    std::unique_ptr<TConvertSession> CreateSession(TConvertTypeOptions* options) override;
    // "U" + name + ".T" + name.
    static QString QualifiedName(const QString& name);

    // Creators by role: the class registered for the type, through the class registry.
    TSourceOptions* NewSourceOptions(const QString& sourceType);
    TSourceSetChoiceOptions* NewSourceSetChoiceOptions(const QString& sourceType);
    TDestOptions* NewDestOptions(const QString& destType);

    // Creators by multiplicity (1:1 or N:1), with their options created by role.
    TSourceSetOptions* NewSourceSetOptions(const TConvertTypeOptions& options) override;
    TDestSetOptions* NewDestSetOptions(const TConvertTypeOptions& options) override;
    TItemMapOptions* NewItemMapOptions(const TConvertTypeOptions& options) override;

    // Creates the object registered for type and role and checks that it is a T
    // (baseName: T's class name for the error text).
    template <class T>
    T* NewByRole(bool source, const QString& type, const QString& role, const QString& baseName) {
        const QString name = source ? GetSourceTypeClass(type, role) : GetDestTypeClass(type, role);
        return CheckClass<T>(CreateByName(name), baseName, name);
    }

protected:
    // Raises "TConvertSessionObjectFactory." + creator + " Error ConvertTypeOptions: " +
    // the options' description.
    [[noreturn]] static void RaiseMultiplicity(const QString& creator,
                                               const TConvertTypeOptions& options);

private:
    using TClassTable = QHash<QString, TNameValueList>;  // role -> (type -> class name)

    std::unique_ptr<TTaskSession> Load(const QString& path, bool toRun);

    static QString LookupClass(const TClassTable& table, const QString& side,
                               const QString& typeWord, const QString& type, const QString& role);
    static TObject* CreateByName(const QString& className);
    template <class T>
    static T* CheckClass(TObject* object, const QString& baseName, const QString& className) {
        if (auto* typed = dynamic_cast<T*>(object)) return typed;
        const QString real = object ? object->ClassName() : QStringLiteral("nil");
        delete object;
        RaiseCastError(baseName, QStringLiteral("T") + className, real);
    }
    [[noreturn]] static void RaiseCastError(const QString& baseName, const QString& requested,
                                            const QString& real);

    TNameValueList FExtensions{Qt::CaseSensitive};  // ".ldr" -> "TxtToTable"
    QHash<QString, TSessionFileSetting> FFileSettings;
    TClassTable FSourceClasses;
    TClassTable FDestClasses;
};
