#pragma once

#include "ui/wizard/frame/UPartUIPackage.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

// The progress of one item: "pbConvert", "lblMessage", "lblNotify", "lblPercent",
// "memOutput".
class TOutputUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget* page) override;

    QProgressBar* Progress() const { return FProgress; }
    QLabel* Message() const { return FMessage; }
    QLabel* Notify() const { return FNotify; }
    QLabel* Percent() const { return FPercent; }
    QPlainTextEdit* Output() const { return FOutput; }

private:
    QProgressBar* FProgress = nullptr;
    QLabel* FMessage = nullptr;
    QLabel* FNotify = nullptr;
    QLabel* FPercent = nullptr;
    QPlainTextEdit* FOutput = nullptr;
};

// The execution page of one item: its progress and "btnView".
class TConvertExecuteUIPackage : public TOutputUIPackage {
public:
    void Bind(QWidget* page) override;
    QPushButton* ViewButton() const { return FView; }

private:
    QPushButton* FView = nullptr;
};

// The execution page of several items: as for one, and the progress over all items, as a
// grid "grdTables" when the page has one, else "pbBatch", "lblBatchMessage",
// "lblBatchNotify", "lblBatchPercent".
class TNItemConvertExecuteUIPackage : public TConvertExecuteUIPackage {
public:
    void Bind(QWidget* page) override;

    bool HasGrid() const { return FTables != nullptr; }
    QTableWidget* Tables() const { return FTables; }
    QProgressBar* BatchProgress() const { return FBatchProgress; }
    QLabel* BatchMessage() const { return FBatchMessage; }
    QLabel* BatchNotify() const { return FBatchNotify; }
    QLabel* BatchPercent() const { return FBatchPercent; }

private:
    QTableWidget* FTables = nullptr;
    QProgressBar* FBatchProgress = nullptr;
    QLabel* FBatchMessage = nullptr;
    QLabel* FBatchNotify = nullptr;
    QLabel* FBatchPercent = nullptr;
};
