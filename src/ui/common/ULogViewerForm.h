#pragma once

#include <QDialog>

class QPlainTextEdit;

// "Log": the in-memory log of this run.
class TLogViewerForm : public QDialog {
    Q_OBJECT
public:
    explicit TLogViewerForm(QWidget* parent = nullptr);
    void Execute();

private:
    QPlainTextEdit* FLog = nullptr;
};
