/*
 * Binds the base part first, then looks up the errors spin box and the log-file edit on the page
 * by their object names.
 */
#include "ui/wizard/execution/UConvertMiscUIPackage.h"

#include <QSpinBox>

#include "ui/common/UFileNameEdit.h"

void TConvertMiscUIPackage::Bind(QWidget* page) {
    TPartUIPackage::Bind(page);
    FErrorsToAllow = Required<QSpinBox>(page, QStringLiteral("edtErrorsToAllow"));
    FLogFile = Required<TFileNameEdit>(page, QStringLiteral("edtLogFile"));
}
