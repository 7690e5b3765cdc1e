#pragma once

#include "ui/wizard/frame/UWizardDlg.h"

class QPlainTextEdit;
class QGridLayout;
class QPushButton;
class TConvertSession;

// The summary page: the session's summary text, the rows to convert, the errors allowed and
// the log file; "Check" (at the left of the bar) asks for a dry run of the session.
class TSummaryDlg : public TWizardDlg {
    Q_OBJECT
public:
    explicit TSummaryDlg(QWidget* parent = nullptr);

    // The session's summary into "memSummary".
    virtual void ShowSummary(TConvertSession* session);

    QPushButton* CheckButton() const { return FCheck; }

Q_SIGNALS:
    void CheckRequested();

protected:
    // Where a subclass adds its own part (between summary and options).
    QGridLayout* Options() const { return FOptions; }

private:
    QPlainTextEdit* FSummary = nullptr;
    QGridLayout* FOptions = nullptr;
    QPushButton* FCheck = nullptr;
};

// The plain summary page of destinations without a preview.
class TSimpleSummaryDlg : public TSummaryDlg {
    Q_OBJECT
public:
    using TSummaryDlg::TSummaryDlg;
};

// The summary page of a table destination: also a preview of the sample rows under their
// destination column names.
class TPreviewSummaryDlg : public TSummaryDlg {
    Q_OBJECT
public:
    explicit TPreviewSummaryDlg(QWidget* parent = nullptr);
};
