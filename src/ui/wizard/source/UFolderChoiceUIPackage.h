/*
 * Exposes the folder page's controls to the folder choice view; Bind fills them all from the page.
 */
#pragma once

#include "ui/wizard/frame/UPartUIPackage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TFileNameEdit;

// The folder choice of a folder page.
class TFolderChoiceUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget* page) override;

    // The data folder edit. Its trimmed text is the folder the preview scans.
    TFileNameEdit* DataFolder() const { return FDataFolder; }
    QComboBox* Filter() const { return FFilter; }
    QCheckBox* Recursive() const { return FRecursive; }
    QPushButton* Preview() const { return FPreview; }
    // Shows the preview hint after an edit; a timer in the view hides it again.
    QLabel* PreviewHint() const { return FPreviewHint; }
    QLabel* FileCount() const { return FFileCount; }
    // Null when the page has no such label. Every other pointer is non-null once Bind has
    // succeeded.
    QLabel* FirstFile() const { return FFirstFile; }
    QCheckBox* FileNameAsColumn() const { return FFileNameAsColumn; }
    QCheckBox* WithoutExt() const { return FWithoutExt; }
    QCheckBox* MoveFiles() const { return FMoveFiles; }
    QLabel* MoveToFolderLabel() const { return FMoveToFolderLabel; }
    // The destination for moved files. It is enabled only while MoveFiles is checked.
    TFileNameEdit* MoveToFolder() const { return FMoveToFolder; }

private:
    TFileNameEdit* FDataFolder = nullptr;
    QComboBox* FFilter = nullptr;
    QCheckBox* FRecursive = nullptr;
    QPushButton* FPreview = nullptr;
    QLabel* FPreviewHint = nullptr;
    QLabel* FFileCount = nullptr;
    QLabel* FFirstFile = nullptr;
    QCheckBox* FFileNameAsColumn = nullptr;
    QCheckBox* FWithoutExt = nullptr;
    QCheckBox* FMoveFiles = nullptr;
    QLabel* FMoveToFolderLabel = nullptr;
    TFileNameEdit* FMoveToFolder = nullptr;
};
