#pragma once

#include <QDialog>
#include <functional>

#include "ui/wizard/frame/UWizardDlg.h"

class QLabel;
class QListWidget;
class QStackedWidget;

// The one window of an import wizard: the step list (name and comment of every step, the
// current one highlighted) on the left, the stack of pages on the right. Exactly one page
// shows at a time; the others are hidden, not destroyed, so that Back shows a page as it
// was left. The caption is the current step's name.
//
// Closing the window (close box, Escape, a page's Cancel) asks OnCloseQuery first (the
// wizard's running guard refuses while a run is on).
class TConvertWizardDlg : public QDialog {
    Q_OBJECT
public:
    explicit TConvertWizardDlg(QWidget* parent = nullptr);

    // Appends a page to the stack (the dialog owns it from now on).
    void AddPage(TWizardDlg* page);
    void SetSteps(const TWizardSteps& steps);
    // Shows the page, highlights its step and takes its caption.
    void ShowPage(TWizardDlg* page);
    TWizardDlg* CurrentPage() const;
    QListWidget* StepList() const { return FStepList; }

    // Whether the dialog may close now; unset: always.
    std::function<bool()> OnCloseQuery;

public Q_SLOTS:
    // Escape and the close box (which comes here too) ask OnCloseQuery first.
    void reject() override;

private:
    QListWidget* FStepList = nullptr;
    QStackedWidget* FStack = nullptr;
    TWizardSteps FSteps;
};
