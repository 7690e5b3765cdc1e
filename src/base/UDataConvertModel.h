#pragma once

#include <QString>

#include "base/UObject.h"

// Base of every options class: saves and loads its own keys in one INI section of a
// session file, compares itself with another object of its class, and describes itself.
class TDataConvertModel : public TObject {
public:
    ~TDataConvertModel() override = default;

    virtual void SaveToIni(const QString& fileName, const QString& section) = 0;
    // Missing keys give the documented defaults.
    virtual void LoadFromIni(const QString& fileName, const QString& section) = 0;
    // True when every saved value equals the other's (other is of the same class).
    virtual bool SameAs(const TDataConvertModel* other) const = 0;
    virtual void AfterLoad() {}
    virtual QString GetDescription() {
        return QStringLiteral("DataConvertModel class ") + ClassName();
    }

    // The session section of a file, from the first of "[load]", "[unload]", "[import]",
    // "[export]", "[convert]" found in its lower-cased text; empty when none.
    static QString DetectSessionSection(const QString& fileName);
};
