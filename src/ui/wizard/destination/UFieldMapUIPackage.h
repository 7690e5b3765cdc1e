#pragma once

#include "ui/wizard/frame/UPartUIPackage.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

// The column map: "grdFields", "btnSelectAll", "btnSelectNone" and, optional, a check box
// "cbMapColumns" that switches the map on and off (without one the map is always used).
class TFieldMapUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget* page) override;

    QCheckBox* MapColumns() const { return FMapColumns; }
    QTableWidget* Fields() const { return FFields; }
    QPushButton* SelectAll() const { return FSelectAll; }
    QPushButton* SelectNone() const { return FSelectNone; }

private:
    QCheckBox* FMapColumns = nullptr;
    QTableWidget* FFields = nullptr;
    QPushButton* FSelectAll = nullptr;
    QPushButton* FSelectNone = nullptr;
};
