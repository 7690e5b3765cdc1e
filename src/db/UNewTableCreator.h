#pragma once

#include <QString>

#include "base/UObject.h"

class TDBObjectFactory;

// The main window's "Create Table": the create-table dialog with an empty design.
class TNewTableCreator : public TObject {
public:
    explicit TNewTableCreator(TDBObjectFactory* factory) : FFactory(factory) {}

    // Builds the command, helper and table creator, shows the dialog, remembers the created
    // table name and frees them again; true when a table was created.
    bool Execute(const QString& schema = QString());
    QString GetCreatedTableName() const { return FCreatedTableName; }

private:
    TDBObjectFactory* FFactory;
    QString FCreatedTableName;
};
