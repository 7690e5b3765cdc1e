#pragma once

#include <QString>

#include "session/UFolderScanner.h"
#include "ui/wizard/frame/UDataConvertView.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class TFileNameEdit;
class TFolderChoiceUIPackage;

// The folder page's controls with a scanner of its own for the preview: a change of
// folder, filter or recursion forgets the preview and points at "Preview".
class TFolderChoiceView : public TDataConvertView {
    Q_OBJECT
public:
    static constexpr int HintMs = 5000;

    explicit TFolderChoiceView(TFolderChoiceUIPackage* package);

    // Scans the folder; with files the change is raised, without them (and `tell`) the user
    // is told.
    void Preview(bool tell = true);
    void ResetPreview();
    void ShowCounts(int count, const QString& firstFile);
    const TFolderScanner& Scanner() const { return FScanner; }
    void EnableDependents();
    // Folder, move-to folder, a scan when none was made; see the messages there.
    bool ValidateView() override;

    QString Folder() const;
    TFileNameEdit* DataFolder() const { return FFolder; }
    QComboBox* Filter() const { return FFilter; }
    QCheckBox* Recursive() const { return FRecursive; }
    QCheckBox* FileNameAsColumn() const { return FNameColumn; }
    QCheckBox* WithoutExt() const { return FWithoutExt; }
    QCheckBox* MoveFiles() const { return FMoveFiles; }
    TFileNameEdit* MoveToFolder() const { return FMoveTo; }
    QLabel* Hint() const { return FHint; }

private:
    void Changed();
    bool Refuse(const QString& message, QWidget* control);

    TFileNameEdit* FFolder;
    QComboBox* FFilter;
    QCheckBox* FRecursive;
    QPushButton* FPreview;
    QLabel* FHint;
    QLabel* FCount;
    QLabel* FFirst;
    QCheckBox* FNameColumn;
    QCheckBox* FWithoutExt;
    QCheckBox* FMoveFiles;
    TFileNameEdit* FMoveTo;
    QTimer* FHintTimer;
    TFolderScanner FScanner;
};
