#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "base/UObject.h"

class TCreateTableCommand;
class TDBDictionary;
class TDBObjectFactory;
class TSourceOptions;
class TTableCreateHelper;
class TTableCreator;

// Prepares the create-table dialog for the destination table of an import: the columns
// proposed from the source's detected field types.
class TDestTableCreator : public TObject {
public:
    explicit TDestTableCreator(TDBObjectFactory* factory);
    ~TDestTableCreator() override;

    QString Schema;  // set by the destination view before the dialog is shown

    void SetSourceOptions(TSourceOptions* options) { FSourceOptions = options; }
    TTableCreateHelper* Helper() const { return FHelper.get(); }
    TTableCreator* TableCreator() const { return FCreator.get(); }
    TCreateTableCommand* Command() const { return FCommand.get(); }

    // The columns proposed for the source (column=DB type lines): its mapped field types,
    // or, without them, its bare column names with the default type.
    QStringList ProposeColumns();
    // ProposeColumns, then the dialog; true when a table was created.
    bool ShowCreateDialog();
    QString GetCreatedTableName() const;

private:
    TDBObjectFactory* FFactory;
    TSourceOptions* FSourceOptions = nullptr;
    std::unique_ptr<TCreateTableCommand> FCommand;
    std::unique_ptr<TTableCreateHelper> FHelper;
    std::unique_ptr<TTableCreator> FCreator;
};
