#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/UObject.h"

class TDBDictionary;
class TTableCreateHelper;
class TTableCreator;

// The create-table dialog as the core sees it; the user interface implements it.
class TCreateTableDialog {
public:
    virtual ~TCreateTableDialog() = default;

    virtual void SetDictionary(TDBDictionary* dictionary) = 0;
    // The dialog reads TypeNames, FieldTypeModes, LobTypeNames, DefaultType and the Show...
    // operations from the creator, and lets it build and run the statement.
    virtual void SetTableCreator(TTableCreator* creator) = 0;
    virtual void SetSchema(const QString& schema) = 0;
    // The creator's normalised form of the name.
    virtual void SetTableName(const QString& name) = 0;
    // column=DB type lines; an empty list gives an empty design.
    virtual void SetSourceFields(const QStringList& fields) = 0;
    // Modal; true when a table was created.
    virtual bool Execute() = 0;
    virtual QString CreatedTableName() const = 0;
};

// Shows the create-table dialog for a design: owns the dialog, which the user interface's
// factory makes (without one, nothing can be shown and Execute answers false).
class TCreateTableCommand : public TObject {
public:
    using TDialogFactory = std::function<TCreateTableDialog*()>;

    TCreateTableCommand();
    ~TCreateTableCommand() override;

    void SetDictionary(TDBDictionary* dictionary) { FDictionary = dictionary; }
    void SetHelper(TTableCreateHelper* helper) { FHelper = helper; }
    void SetTableCreator(TTableCreator* creator) { FCreator = creator; }
    TCreateTableDialog* Dialog() const { return FDialog.get(); }

    // Shows the dialog with the helper's schema and table name and the given columns
    // (column=DB type lines).
    bool Execute(const QStringList& columns);
    QString GetCreatedTableName() const { return FCreatedTableName; }

    // Set once by the user interface.
    static TDialogFactory& DialogFactory();

private:
    TDBDictionary* FDictionary = nullptr;
    TTableCreateHelper* FHelper = nullptr;
    TTableCreator* FCreator = nullptr;
    std::unique_ptr<TCreateTableDialog> FDialog;
    QString FCreatedTableName;
};
