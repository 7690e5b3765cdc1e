#pragma once

#include <QDialog>

class QGroupBox;
class QRadioButton;

// "Select Convert Type": where the file of an import comes from ("File" or "Url"), "File"
// each time it opens; "OK" goes on, "Cancel" (or Escape) gives up the import. The "Format"
// group is not used by this program and stays hidden.
class TSelectSourceFileTypeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSelectSourceFileTypeDlg(QWidget* parent = nullptr);
    // Modal, "File" chosen at first; false when closed without "OK". `storeType` is the
    // chosen caption.
    bool Execute(QString& storeType);

private:
    QRadioButton* FFile = nullptr;
    QRadioButton* FUrl = nullptr;
};
