#pragma once

#include "ui/wizard/frame/UWizardDlg.h"

class TFileNameEdit;

// The folder page of the folder import: the folder and the file filter, a preview of the
// files found, the file's name as a column, and moving imported files away.
class TOpenFolderDlg : public TWizardDlg {
    Q_OBJECT
public:
    // fileMask: the filter list, "*.txt;*.csv" (split at ";" and blanks; double quotes
    // group), the first entry selected.
    explicit TOpenFolderDlg(const QString& fileMask, QWidget* parent = nullptr);

    static QStringList SplitMask(const QString& mask);
    QWidget* FirstControl() const override;

private:
    TFileNameEdit* FFolder = nullptr;
};
