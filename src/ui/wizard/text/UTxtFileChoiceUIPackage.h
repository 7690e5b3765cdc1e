#pragma once

#include "ui/wizard/frame/UPartUIPackage.h"

class QLabel;
class TFileNameEdit;

// The file choice of a text source page: "edtDataFile" and "lblFileSize". Read-only (a
// folder's first file, chosen on the folder page): the edit is disabled, the size label
// hidden, and all three controls ("lblDataFile" too) are optional.
class TTxtFileChoiceUIPackage : public TPartUIPackage {
public:
    bool ReadOnly = false;

    void Bind(QWidget* page) override;

    TFileNameEdit* DataFile() const { return FDataFile; }
    QLabel* FileSize() const { return FFileSize; }
    QLabel* DataFileLabel() const { return FDataFileLabel; }

private:
    TFileNameEdit* FDataFile = nullptr;
    QLabel* FFileSize = nullptr;
    QLabel* FDataFileLabel = nullptr;
};
