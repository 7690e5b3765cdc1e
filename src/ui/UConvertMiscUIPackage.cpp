/*
 * Binds the base part, then the page's error-allowance spin box and log-file edit, both of which
 * are required.
 */
#include "UConvertMiscUIPackage.h"

#include <QSpinBox>

#include "UFileNameEdit.h"

void TConvertMiscUIPackage::Bind(QWidget* page) {
    TPartUIPackage::Bind(page);
    FErrorsToAllow = Required<QSpinBox>(page, QStringLiteral("edtErrorsToAllow"));
    FLogFile = Required<TFileNameEdit>(page, QStringLiteral("edtLogFile"));
}
