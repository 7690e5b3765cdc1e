#pragma once

#include <QDialog>

class QLineEdit;

// "Configure DB2 CLI Driver": records the folder of the DB2 CLI driver, whose library
// "lib/libdb2o.so" the DB2 kind then loads (while "OdbcDriver" keeps its default).
class TConfigCliDlg : public QDialog {
    Q_OBJECT
public:
    explicit TConfigCliDlg(QWidget* parent = nullptr);
    // Shows the recorded folder; true when a folder was recorded.
    bool Execute();

private:
    void Accept();

    QLineEdit* FFolder = nullptr;
};
