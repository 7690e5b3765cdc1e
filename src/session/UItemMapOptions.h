#pragma once

#include "base/UDataConvertModel.h"

class TSourceSetOptions;
class TDestSetOptions;

// How the items of the source set pair with the destination set.
class TItemMapOptions : public TDataConvertModel {
public:
    virtual void SetSourceSet(TSourceSetOptions* sourceSet) { FSourceSet = sourceSet; }
    virtual void SetDestSet(TDestSetOptions* destSet) { FDestSet = destSet; }
    virtual int GetItemCount() const;
    // Makes item index (from 0) the current one.
    virtual void ConfigOne(int index) = 0;
    virtual void AfterConvertOne(int index) {}

    // The maps of this system keep nothing in a session file.
    void SaveToIni(const QString& fileName, const QString& section) override {}
    void LoadFromIni(const QString& fileName, const QString& section) override {}
    bool SameAs(const TDataConvertModel* other) const override { return true; }

    TSourceSetOptions* SourceSet() const { return FSourceSet; }
    TDestSetOptions* DestSet() const { return FDestSet; }

protected:
    TSourceSetOptions* FSourceSet = nullptr;  // not owned
    TDestSetOptions* FDestSet = nullptr;      // not owned
};

// One source into one destination.
class T1To1ItemMapOptions : public TItemMapOptions {
public:
    void ConfigOne(int index) override {}
};

// Many sources into one shared destination.
class TNTo1ItemMapOptions : public TItemMapOptions {
public:
    // The source set selects the item; the destination learns that it is shared and
    // whether this item is the first or the last.
    void ConfigOne(int index) override;
};
