#pragma once

#include "ui/wizard/frame/UWizardDlg.h"

class TFileNameEdit;

// The text file page: the file, its size, encoding and start row, the first lines of the
// file, delimiter, quote character, header, multi-line records with their column count,
// and the sample rows as the settings read them.
class TOpenTxtDlg : public TWizardDlg {
    Q_OBJECT
public:
    explicit TOpenTxtDlg(QWidget* parent = nullptr);

    static QString FileFilter();
    QWidget* FirstControl() const override;

private:
    TFileNameEdit* FDataFile = nullptr;
};
