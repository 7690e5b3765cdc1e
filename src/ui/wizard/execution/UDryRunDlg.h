#pragma once

#include <QDialog>
#include <vector>

#include "engine/UDryRun.h"

class QComboBox;
class TBackgroundJob;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

// The window of a check of the wizard's session (a dry run): while it runs, the rows read
// and Stop; afterwards the verdict, each destination column with pass or fail, the values
// it would refuse and the evidence for its date or number notation, and the rows that
// would be rejected (line, column, value, message). A session of several files has a
// list to pick the file shown. The check writes nothing; the window only shows it.
class TDryRunDlg : public QDialog {
    Q_OBJECT
public:
    enum TColumnColumns { ccColumn, ccType, ccValues, ccResult, ccRefused, ccEvidence, ccCount };
    enum TRejectedColumns { rcLine, rcColumn, rcValue, rcMessage, rcCount };

    explicit TDryRunDlg(QWidget* parent = nullptr);

    // The check's job (not owned): closing the window while it runs asks to stop it.
    void SetJob(TBackgroundJob* job) { FJob = job; }
    // While running only Stop is usable; closing asks to stop the check first.
    void EnterRunning();
    // The records read of the file being checked.
    void ShowProgress(qint64 rows);
    // The items checked (the last one may be cut short by Stop) and the verdict.
    void ShowResult(const std::vector<TDryRunItem>& items, bool passes, bool stopped);
    bool IsRunning() const { return FRunning; }
    // The window's text as a report: every item's lines as the command line logs them.
    QString ReportText() const;

    QLabel* Verdict() const { return FVerdict; }
    QTableWidget* Columns() const { return FColumns; }
    QTableWidget* Rejected() const { return FRejected; }
    QComboBox* Item() const { return FItem; }
    QPushButton* StopButton() const { return FStop; }
    QPushButton* CloseButton() const { return FClose; }

Q_SIGNALS:
    void StopRequested();

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowItem(int index);
    // Nothing runs, or the user let the check stop and it has ended.
    bool StopAfterAsking();

    TBackgroundJob* FJob = nullptr;
    bool FRunning = false;
    std::vector<TDryRunItem> FItems;
    QLabel* FVerdictIcon = nullptr;
    QLabel* FVerdict = nullptr;
    QLabel* FProgressText = nullptr;
    QProgressBar* FProgress = nullptr;
    QLabel* FItemLabel = nullptr;
    QComboBox* FItem = nullptr;
    QLabel* FProblems = nullptr;
    QTableWidget* FColumns = nullptr;
    QLabel* FRejectedLabel = nullptr;
    QTableWidget* FRejected = nullptr;
    QPushButton* FCopy = nullptr;
    QPushButton* FStop = nullptr;
    QPushButton* FClose = nullptr;
};
