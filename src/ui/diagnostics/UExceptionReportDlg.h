#pragma once

#include <QDialog>
#include <QString>
#include <atomic>

#include "diagnostics/UExceptionReport.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The exception report ("Error Message"): the error in short, a picture of the window in
// which it happened and the recent log, each of which can be left out, and "Send Report"
// to the maker's report endpoint (disabled when "ReportHost" is not set). One report is
// shown at a time: an error while it is open is only logged.
class TExceptionReportDlg : public QDialog {
    Q_OBJECT
public:
    // Takes the picture of the active window first (JPEG, quality 70), then shows the
    // report modally; afterwards an answer of the endpoint is shown as text. Does nothing
    // but log while another report is open.
    static void ShowReport(const QString& message);
    // Whether a report is open.
    static bool Showing();

    TExceptionReportDlg(const QString& message, bool withScreenshot, QWidget* parent = nullptr);
    ~TExceptionReportDlg() override;

    // Starts sending the report as ticked, on a thread of its own: the dialog answers
    // meanwhile and "Cancel" ends the transfer; SendEnded tells the outcome (a failure was
    // told, a cancel was not).
    void SendReport();
    bool IsSending() const;
    void CancelSend();
    // Waits until the report is sent or not.
    void WaitForSend();
    // The endpoint's answer to the last report sent.
    const QString& Answer() const { return FAnswer; }

Q_SIGNALS:
    void SendEnded(bool sent);

public Q_SLOTS:
    void reject() override;

private:
    void SendFinished();

    TExceptionReport FReport;
    class TBackgroundJob* FJob = nullptr;
    std::atomic<bool> FCancel{false};
    bool FSentLog = false;
    QPushButton* FCancelSend = nullptr;
    bool FScreenshotTaken;
    QLabel* FShortMessage;
    QCheckBox* FIncludeScreenshot;
    QLabel* FScreenshot;
    QCheckBox* FIncludeLog;
    QPlainTextEdit* FLog;
    QPushButton* FSend;
    QLabel* FSendState;
    QString FAnswer;
};
