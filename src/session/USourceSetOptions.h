#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "base/UDataConvertModel.h"

class TSourceOptions;
class TSourceSetChoiceOptions;

// The sources of a session: one source, or many (the files of a folder). The source
// options are created by the session object factory from SourceType and handed over.
class TSourceSetOptions : public TDataConvertModel {
public:
    explicit TSourceSetOptions(QString sourceType);
    ~TSourceSetOptions() override;

    QString SourceType;  // the source kind, "Txt"

    // Takes ownership.
    virtual void SetSourceOptions(TSourceOptions* options);
    TSourceOptions* GetSourceOptions() const { return FSourceOptions.get(); }

    virtual void AfterConvertAll(const QStringList& succeededItems) {}
    virtual void SelectItem(int index) = 0;
    virtual int GetItemCount() const = 0;
    virtual QString GetSourceDescription() const = 0;
    // Why the session file cannot run for lack of a key of the sources (URunKeys.h).
    virtual QString CheckRunKeys(const QString& fileName, const QString& section) const;

protected:
    std::unique_ptr<TSourceOptions> FSourceOptions;
};

// One source: every operation goes to the source options.
class T1ItemSourceSetOptions : public TSourceSetOptions {
public:
    using TSourceSetOptions::TSourceSetOptions;

    void SaveToIni(const QString& fileName, const QString& section) override;
    void LoadFromIni(const QString& fileName, const QString& section) override;
    bool SameAs(const TDataConvertModel* other) const override;
    // The source options read their source.
    void AfterLoad() override;
    QString GetDescription() override;

    void SelectItem(int index) override {}
    int GetItemCount() const override { return 1; }
    QString GetSourceDescription() const override;
};

// Many sources of one kind, listed by a set choice (the files of a folder); the source
// options are pointed at one item after the other.
class TNItemSourceSetOptions : public TSourceSetOptions {
public:
    TNItemSourceSetOptions(QString sourceType, QString setType);
    ~TNItemSourceSetOptions() override;

    QString SetType;  // "SetTypeNTo1"

    // Also gives the options SetType.
    void SetSourceOptions(TSourceOptions* options) override;
    // Takes ownership.
    void SetChoiceOptions(TSourceSetChoiceOptions* choice);
    TSourceSetChoiceOptions* GetChoiceOptions() const { return FChoice.get(); }

    void SaveToIni(const QString& fileName, const QString& section) override;
    void LoadFromIni(const QString& fileName, const QString& section) override;
    bool SameAs(const TDataConvertModel* other) const override;
    void AfterLoad() override;
    QString GetDescription() override;

    void AfterConvertAll(const QStringList& succeededItems) override;
    void SelectItem(int index) override;
    int GetItemCount() const override;
    QString GetSourceDescription() const override;
    // The set choice's keys, then the source options'.
    QString CheckRunKeys(const QString& fileName, const QString& section) const override;

private:
    std::unique_ptr<TSourceSetChoiceOptions> FChoice;
};
