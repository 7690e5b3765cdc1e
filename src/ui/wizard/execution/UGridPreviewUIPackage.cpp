/*
 * Binds the summary page's preview grid, looked up by object name.
 */
#include "ui/wizard/execution/UGridPreviewUIPackage.h"

#include <QTableWidget>

void TGridPreviewUIPackage::Bind(QWidget* page) {
    TPartUIPackage::Bind(page);
    FGrid = Required<QTableWidget>(page, QStringLiteral("grdPreview"));
}
