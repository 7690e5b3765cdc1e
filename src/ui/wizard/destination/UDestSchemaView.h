#pragma once

#include <QString>

#include "ui/wizard/frame/UDataConvertView.h"

class QComboBox;
class QLabel;
class TDBDictionary;
class TDestSchemaUIPackage;

// The schema box of a table destination: hidden when the database has no schemas, filled
// with them, the dictionary's current schema selected at first.
class TDestSchemaView : public TDataConvertView {
    Q_OBJECT
public:
    TDestSchemaView(TDestSchemaUIPackage* package, TDBDictionary* dictionary);

    // Selects the schema of that name; an unknown non-empty name selects the first.
    void SelectSchema(const QString& name);
    QString Schema() const;
    QComboBox* Box() const { return FBox; }

private:
    QLabel* FLabel;
    QComboBox* FBox;
};
