/*
 * Binds the base part, then fetches the mode combo box, the row-count and skip spin boxes and the
 * skip label from the page by object name through Required.
 */
#include "ui/wizard/execution/UConvertRowsSelectUIPackage.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

void TConvertRowsSelectUIPackage::Bind(QWidget* page) {
    TPartUIPackage::Bind(page);
    FConvertRows = Required<QComboBox>(page, QStringLiteral("cbbConvertRows"));
    FConvertRowCount = Required<QSpinBox>(page, QStringLiteral("edtConvertRows"));
    FSkipRows = Required<QSpinBox>(page, QStringLiteral("edtSkipRows"));
    FSkipRowsLabel = Required<QLabel>(page, QStringLiteral("lblSkipRows"));
}
