/*
 * Looks up the folder page's controls by name. Every control except the first-file label is
 * required, so a page missing any of them makes Bind throw with the control's and the page's
 * names.
 */
#include "ui/wizard/source/UFolderChoiceUIPackage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "ui/common/UFileNameEdit.h"

void TFolderChoiceUIPackage::Bind(QWidget* page) {
    TPartUIPackage::Bind(page);
    // The base Bind runs first, so Page() is set even when a later lookup throws.
    FDataFolder = Required<TFileNameEdit>(page, QStringLiteral("edtDataFolder"));
    FFilter = Required<QComboBox>(page, QStringLiteral("cbbFilter"));
    FRecursive = Required<QCheckBox>(page, QStringLiteral("chkRecursive"));
    FPreview = Required<QPushButton>(page, QStringLiteral("btnPreview"));
    FPreviewHint = Required<QLabel>(page, QStringLiteral("hintPreview"));
    FFileCount = Required<QLabel>(page, QStringLiteral("lblFileCount"));
    // This is the only optional lookup; the view checks FFirst for null before writing to it.
    FFirstFile = Optional<QLabel>(page, QStringLiteral("lblFirstFile"));
    FFileNameAsColumn = Required<QCheckBox>(page, QStringLiteral("chkFileNameAsColumn"));
    FWithoutExt = Required<QCheckBox>(page, QStringLiteral("chkWithoutExt"));
    FMoveFiles = Required<QCheckBox>(page, QStringLiteral("chkMoveFiles"));
    FMoveToFolderLabel = Required<QLabel>(page, QStringLiteral("lblMoveToFolder"));
    FMoveToFolder = Required<TFileNameEdit>(page, QStringLiteral("edtMoveToFolder"));
}
