#pragma once

#include <QString>
#include <QStringList>

#include "base/UDataConvertModel.h"

class TSourceOptions;

// Base of the choices of a source set (the files of a folder, ...): which items there
// are and how an item becomes the current source.
class TSourceSetChoiceOptions : public TDataConvertModel {
public:
    virtual QString ToItemName(const QString& path) const { return path; }
    virtual QString ToItemPath(const QString& itemName) const { return itemName; }
    virtual QString GetFirstItem() const = 0;
    virtual int GetItemCount() const = 0;
    // Points the source options at item index.
    virtual void SelectItem(TSourceOptions* sourceOptions, int index) = 0;
    virtual int IndexOfItem(const QString& name) const = 0;
    virtual QStringList GetItemNames() const = 0;
    virtual QString GetLocation() const = 0;
    virtual QString ToDisplayName(const QString& path) const { return path; }
    // After a run, with the paths of the items that were imported.
    virtual void AfterConvertAll(const QStringList& importedPaths) {}
    // Why the session file cannot run for lack of a key of these options (or of what it
    // names); empty when it can (URunKeys.h).
    virtual QString CheckRunKeys(const QString& fileName, const QString& section) const {
        return QString();
    }
};
