/*
 * Shows the destination schemas in a combo box whose label and box come from the package. The box
 * is filled once in the constructor, and a user pick raises a change under a wait cursor.
 */
#include "ui/wizard/destination/UDestSchemaView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include "db/UDBDictionary.h"
#include "ui/common/UErrorReport.h"
#include "ui/wizard/destination/UTableDestUIPackage.h"

TDestSchemaView::TDestSchemaView(TDestSchemaUIPackage* package, TDBDictionary* dictionary)
    : FLabel(package->SchemaLabel()), FBox(package->Schema()) {
    QStringList schemas;
    QString current;
    Guarded([&] {
        // With no dictionary, the list stays empty and both the label and the box are hidden.
        if (!dictionary) return;
        schemas = dictionary->GetSchemas();
        // The schema picked in the object tree, else the connection's own.
        current = !dictionary->SelectedSchema.isEmpty() ? dictionary->SelectedSchema
                                                        : dictionary->GetCurrentSchema();
    });
    FLabel->setVisible(!schemas.isEmpty());
    FBox->setVisible(!schemas.isEmpty());
    {
        // Filling and selecting with events off fires no change during construction.
        TViewEventsOff off(this);
        FBox->clear();
        FBox->addItems(schemas);
        SelectSchema(current);
    }
    Watch(FBox, QStringLiteral("Change"), &QComboBox::activated, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FireChange(FBox);
        QApplication::restoreOverrideCursor();
    });
}

void TDestSchemaView::SelectSchema(const QString& name) {
    TViewEventsOff off(this);
    int index = FBox->findText(name, Qt::MatchFixedString);
    // An unknown name falls back to the first entry, while an empty name keeps index -1 (no
    // selection). E.g. "X" with items [A, B] selects A.
    if (index < 0 && !name.isEmpty() && FBox->count() > 0) index = 0;
    FBox->setCurrentIndex(index);
}

QString TDestSchemaView::Schema() const {
    return FBox->count() > 0 ? FBox->currentText() : QString();
}
