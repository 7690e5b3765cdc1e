#pragma once

#include <functional>

#include "ui/wizard/frame/UWizardDlg.h"

class QPushButton;

// The execution page: runs the session with progress. Its bar has "Back", "Stop",
// "Close", "Save Session" and "View" in place of Next and Cancel.
class TConvertDlg : public TWizardDlg {
    Q_OBJECT
public:
    explicit TConvertDlg(QWidget* parent = nullptr);

    // While running only Stop is usable; afterwards View is too.
    void EnterRunning();
    void LeaveRunning();
    bool IsRunning() const { return FRunning; }

    // Whether the page may close (the session saved when the user wants); unset: it may.
    std::function<bool()> OnCloseRequest;

    QPushButton* StopButton() const { return FStop; }
    QPushButton* CloseButton() const { return FClose; }
    QPushButton* SaveSessionButton() const { return FSaveSession; }
    QPushButton* ViewButton() const { return FView; }

Q_SIGNALS:
    void StopRequested();
    void SaveSessionRequested();
    void ViewRequested();

private:
    bool FRunning = false;
    QPushButton* FStop = nullptr;
    QPushButton* FClose = nullptr;
    QPushButton* FSaveSession = nullptr;
    QPushButton* FView = nullptr;
};

// The execution page of one file.
class TOutputDlg : public TConvertDlg {
    Q_OBJECT
public:
    explicit TOutputDlg(QWidget* parent = nullptr);
};

// The execution page of a folder: also the progress over all its files.
class TOutputAllDlg : public TOutputDlg {
    Q_OBJECT
public:
    explicit TOutputAllDlg(QWidget* parent = nullptr);
};
