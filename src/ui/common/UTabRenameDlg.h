#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// "Rename Tab Name": a new caption for a tab.
class TTabRenameDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTabRenameDlg(QWidget* parent = nullptr);
    // Modal; true on OK with the new name as typed (not trimmed).
    bool Execute(const QString& current, QString& newName);

private:
    QLabel* FCurrent = nullptr;
    QLineEdit* FNewName = nullptr;
};
