#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "base/UObject.h"
#include "session/UConvertTypeOptions.h"
#include "session/UMruList.h"

class TConvertItem;
class TDBConvertObjectFactory;
class TDBObjectFactory;
class TConvertMiscOptions;
class TConvertRowsSelectOptions;
class TConvertSessionPartsFactory;
class TDataConvertModel;
class TDestSetOptions;
class TItemMapOptions;
class TSourceSetOptions;

// Base of sessions: a job saved in a session file, with its recent-files list.
class TTaskSession : public TObject {
public:
    ~TTaskSession() override;

    QString FileFilter;
    QString FileExt;      // without the point
    QString SectionName;  // "Load"
    QString FileName;     // empty until the first Save or Load

    // FileName := path; an existing file is kept as path + ".bak"; recent list.
    virtual void Save(const QString& path);
    // FileName := path; recent list.
    virtual void Load(const QString& path);
    virtual bool SameAs(const TTaskSession* other) const = 0;
    // The models into the file, nothing else (no backup, no recent list).
    virtual void WriteToFile(const QString& path) = 0;
    virtual bool IsBlank() const = 0;
    virtual std::unique_ptr<TTaskSession> NewSessionOfSameType() const = 0;
    virtual QString GetDescription() const = 0;

    // The recent list becomes "Software\Quorvane\Tavrine2\" + MruListName; the other
    // three fields are copied.
    void SetFileSetting(const TSessionFileSetting& setting);
    // True when never saved, or when the file holds other values than this session.
    bool IsModified() const;
    // FileName when set, otherwise the description.
    QString GetTitle() const;
    const TMruList& RecentList() const { return FRecentList; }

protected:
    TMruList FRecentList;
};

// A conversion session: six options objects (convert type, source set, destination
// set, item map, rows selection, misc), saved into one section of a session file, and
// the convert item that the executor reconfigures for each item.
class TConvertSession : public TTaskSession {
public:
    // Takes ownership of the convert type options; the factory creates the others.
    TConvertSession(TConvertTypeOptions* convertType, TConvertSessionPartsFactory* factory);
    ~TConvertSession() override;

    void Save(const QString& path) override;
    // The models from the section SectionName ("Convert" when empty), each followed by
    // its AfterLoad; a missing convert type comes from the file's extension.
    void Load(const QString& path) override;
    // What a model could not do after its keys were read: its place in Models() and why.
    struct TLoadProblem {
        int Model = -1;
        QString Message;
    };
    // As Load, but a model whose AfterLoad fails (its data file or its table is not there)
    // keeps the values read from the file and its error is answered instead of raised, so
    // that the session can be opened and the missing part chosen again.
    QList<TLoadProblem> LoadTolerant(const QString& path);
    // Raises an error naming what the session file lacks for a run (its section, a key the
    // sources or the destination need, the folder it names), before anything is loaded.
    void CheckCanRun(const QString& path);
    bool SameAs(const TTaskSession* other) const override;
    void WriteToFile(const QString& path) override;
    bool IsBlank() const override;
    std::unique_ptr<TTaskSession> NewSessionOfSameType() const override;
    QString GetDescription() const override;

    int GetItemCount() const;
    // Makes item index (from 0) current and gives the convert item its options.
    void ConfigOne(int index);
    bool NeedConvertData() const;
    void AfterConvertOne(int index);
    QString GetItemSourceName() const;
    QString GetItemDestName() const;
    // The destination's work goes to the run's own database until called with nulls (see
    // TDestOptions::UseDatabase).
    void UseDestDatabase(TDBObjectFactory* factory, TDBConvertObjectFactory* convertFactory);

    TConvertItem* GetConvertItem() const { return FConvertItem.get(); }
    TConvertTypeOptions* GetConvertTypeOptions() const { return FConvertType; }
    TSourceSetOptions* GetSourceSetOptions() const { return FSourceSet; }
    TDestSetOptions* GetDestSetOptions() const { return FDestSet; }
    TItemMapOptions* GetItemMapOptions() const { return FItemMap; }
    TConvertRowsSelectOptions* GetRowsSelectOptions() const { return FRowsSelect; }
    TConvertMiscOptions* GetMiscOptions() const { return FMisc; }
    TConvertSessionPartsFactory* Factory() const { return FFactory; }
    // The six models in model order.
    const std::vector<std::unique_ptr<TDataConvertModel>>& Models() const { return FModels; }

private:
    QString EffectiveSection();
    // Load; with `problems` the AfterLoad errors go there.
    void LoadModels(const QString& path, QList<TLoadProblem>* problems);

    TConvertSessionPartsFactory* FFactory;  // not owned
    std::vector<std::unique_ptr<TDataConvertModel>> FModels;
    TConvertTypeOptions* FConvertType = nullptr;
    TSourceSetOptions* FSourceSet = nullptr;
    TDestSetOptions* FDestSet = nullptr;
    TItemMapOptions* FItemMap = nullptr;
    TConvertRowsSelectOptions* FRowsSelect = nullptr;
    TConvertMiscOptions* FMisc = nullptr;
    // Declared after the models, so it goes first: it refers to them.
    std::unique_ptr<TConvertItem> FConvertItem;
};
