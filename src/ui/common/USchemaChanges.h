#pragma once

#include <QObject>

// Tells the object tree that the database's tables may have changed: a table created in the
// create-table dialog or the wizard, a CREATE, DROP, ALTER or RENAME run in a query window,
// an import that changed a table. The main window refreshes its tree when told.
class TSchemaChanges : public QObject {
    Q_OBJECT
public:
    static TSchemaChanges* Instance();
    static void Tell() { Q_EMIT Instance()->Changed(); }

Q_SIGNALS:
    void Changed();
};
