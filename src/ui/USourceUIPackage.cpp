/*
 * Binds the base part, then the optional sample grid grdData, which may be absent.
 */
#include "USourceUIPackage.h"

#include <QTableWidget>

void TSourceUIPackage::Bind(QWidget* page) {
    TPartUIPackage::Bind(page);
    FDataGrid = Optional<QTableWidget>(page, QStringLiteral("grdData"));
}
