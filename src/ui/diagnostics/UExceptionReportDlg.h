#pragma once

#include <QDialog>
#include <QString>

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

    // Sends the report as ticked; false (after telling why) when it could not be sent.
    bool SendReport();
    // The endpoint's answer to the last report sent.
    const QString& Answer() const { return FAnswer; }

private:
    TExceptionReport FReport;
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
