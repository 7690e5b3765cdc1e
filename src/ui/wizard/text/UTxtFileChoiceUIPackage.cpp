/*
 * Finds the file-choice controls on the page by object name after the base bind. In editable mode
 * the edit and the size label are required; in read-only mode all three controls are optional.
 */
#include "ui/wizard/text/UTxtFileChoiceUIPackage.h"

#include <QLabel>

#include "ui/common/UFileNameEdit.h"

void TTxtFileChoiceUIPackage::Bind(QWidget* page) {
    TPartUIPackage::Bind(page);
    if (!ReadOnly) {
        FDataFile = Required<TFileNameEdit>(page, QStringLiteral("edtDataFile"));
        FFileSize = Required<QLabel>(page, QStringLiteral("lblFileSize"));
        FDataFileLabel = Optional<QLabel>(page, QStringLiteral("lblDataFile"));
        return;
    }
    FDataFile = Optional<TFileNameEdit>(page, QStringLiteral("edtDataFile"));
    FFileSize = Optional<QLabel>(page, QStringLiteral("lblFileSize"));
    FDataFileLabel = Optional<QLabel>(page, QStringLiteral("lblDataFile"));
    // The edit is disabled and the size label is hidden when present, so the file cannot be
    // changed here.
    if (FDataFile) FDataFile->setEnabled(false);
    if (FFileSize) FFileSize->hide();
}
