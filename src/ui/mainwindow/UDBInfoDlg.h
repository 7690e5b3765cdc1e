#pragma once

#include <QDialog>

class QPlainTextEdit;

// "Database Information": kind and server version of each connected database, with Copy.
class TDBInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDBInfoDlg(QWidget* parent = nullptr);
    void Execute();
    // The text shown: per connected side "[Source DB]" or "[Target DB]", its kind and
    // version lines, and an empty line.
    static QString InfoText();

private:
    QPlainTextEdit* FInfo = nullptr;
};
