/*
 * Runs the create-table dialog that the user interface supplies. The constructor asks the static
 * factory for a dialog. Execute hands the dialog the dictionary, the creator, the schema, the
 * table name and the columns, shows it, and keeps the name of the table it made.
 */
#include "db/UCreateTableCommand.h"

#include "db/UTableCreateHelper.h"
#include "db/UTableCreator.h"

TCreateTableCommand::TCreateTableCommand() {
    // The factory is read only here, so it must be set before the command is built.
    if (DialogFactory()) FDialog.reset(DialogFactory()());
}

TCreateTableCommand::~TCreateTableCommand() = default;

TCreateTableCommand::TDialogFactory& TCreateTableCommand::DialogFactory() {
    static TDialogFactory factory;
    return factory;
}

bool TCreateTableCommand::Execute(const QStringList& columns) {
    // The name is cleared first, so a cancelled or impossible run never leaves the name from an
    // earlier run.
    FCreatedTableName.clear();
    if (!FDialog) return false;
    FDialog->SetDictionary(FDictionary);
    FDialog->SetTableCreator(FCreator);
    if (FHelper) {
        FDialog->SetSchema(FHelper->Schema);
        FDialog->SetTableName(FCreator ? FCreator->NormalizeTableName(FHelper->TableName)
                                       : FHelper->TableName);
    }
    FDialog->SetSourceFields(columns);
    const bool created = FDialog->Execute();
    if (created) FCreatedTableName = FDialog->CreatedTableName();
    return created;
}
