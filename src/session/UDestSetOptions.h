#pragma once

#include <QString>
#include <memory>

#include "base/UDataConvertModel.h"

class TDestOptions;

// The destinations of a session. The destination options are created by the session
// object factory from DestType and handed over.
class TDestSetOptions : public TDataConvertModel {
public:
    explicit TDestSetOptions(QString destType);
    ~TDestSetOptions() override;

    QString DestType;  // "Table"

    // Takes ownership.
    void SetDestOptions(TDestOptions* options);
    TDestOptions* GetDestOptions() const { return FDestOptions.get(); }
    virtual QString GetDestDescription() const = 0;
    // Why the session file cannot run for lack of a key of the destination (URunKeys.h).
    QString CheckRunKeys(const QString& fileName, const QString& section) const;

protected:
    std::unique_ptr<TDestOptions> FDestOptions;
};

// One destination: saving, loading (followed by its AfterLoad), comparing and the
// description go to the destination options.
class T1ItemDestSetOptions : public TDestSetOptions {
public:
    using TDestSetOptions::TDestSetOptions;

    void SaveToIni(const QString& fileName, const QString& section) override;
    void LoadFromIni(const QString& fileName, const QString& section) override;
    // The destination's own AfterLoad (its table read), apart from reading the keys, so
    // that a session whose table is gone can still be read.
    void AfterLoad() override;
    bool SameAs(const TDataConvertModel* other) const override;
    QString GetDescription() override;
    QString GetDestDescription() const override;
};
