/*
 * Binds the column-map widgets on a page by object name; the map check box may be absent and then
 * stays null, while the grid and both buttons are required.
 */
#include "ui/wizard/destination/UFieldMapUIPackage.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>

void TFieldMapUIPackage::Bind(QWidget* page) {
    TPartUIPackage::Bind(page);
    FMapColumns = Optional<QCheckBox>(page, QStringLiteral("cbMapColumns"));
    FFields = Required<QTableWidget>(page, QStringLiteral("grdFields"));
    FSelectAll = Required<QPushButton>(page, QStringLiteral("btnSelectAll"));
    FSelectNone = Required<QPushButton>(page, QStringLiteral("btnSelectNone"));
}
