#pragma once

#include <QString>

#include "UPartUIPackage.h"

class QTableWidget;

// Base of the packages of a source kind's page part. SetType tells how the part is used:
// "SetType1To1" (one source, the page chooses it) or "SetTypeNTo1" (the item of a folder,
// chosen elsewhere). A page may show the source's sample rows in a grid "grdData"
// (optional).
class TSourceUIPackage : public TPartUIPackage {
public:
    QString SetType = QStringLiteral("SetType1To1");

    void Bind(QWidget* page) override;
    QTableWidget* DataGrid() const { return FDataGrid; }

private:
    QTableWidget* FDataGrid = nullptr;
};
