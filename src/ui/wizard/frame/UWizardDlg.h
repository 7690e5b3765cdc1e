#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The steps of a wizard: name and comment of each, in order.
using TWizardSteps = QList<QPair<QString, QString>>;

// One page of an import wizard: a work area with the page's controls and a bottom bar with
// "Back", "Next" (the default button) and "Cancel". The pages of a wizard live in one
// wizard dialog (TConvertWizardDlg), which shows the step list beside them; a page only
// raises its events: Back and Next requested, and closing (Cancel).
//
// Concrete pages put their controls into WorkArea() and name them as the packages that
// bind them expect; a page's controls are looked up inside the page only.
class TWizardDlg : public QWidget {
    Q_OBJECT
public:
    explicit TWizardDlg(QWidget* parent = nullptr);

    // The whole list, step index highlighted; the caption becomes the step's name.
    void SetSteps(const TWizardSteps& steps, int index);
    const TWizardSteps& Steps() const { return FSteps; }
    int StepIndex() const { return FStepIndex; }
    QString Caption() const { return windowTitle(); }

    void HideBack();
    QPushButton* BackButton() const { return FBack; }
    QPushButton* NextButton() const { return FNext; }
    QPushButton* CancelButton() const { return FCancel; }

    // The control that should have the focus when the page is shown.
    virtual QWidget* FirstControl() const { return nullptr; }

Q_SIGNALS:
    void BackRequested(TWizardDlg* page);
    void NextRequested(TWizardDlg* page);
    // Cancel, or the execution page's Close once allowed.
    void Closing(TWizardDlg* page);

protected:
    QVBoxLayout* WorkArea() const { return FWork; }
    QHBoxLayout* ButtonBar() const { return FBar; }
    // A further button at the right end of the bar.
    QPushButton* AddBarButton(const char* name, const QString& caption);

private:
    TWizardSteps FSteps;
    int FStepIndex = -1;
    QVBoxLayout* FWork = nullptr;
    QHBoxLayout* FBar = nullptr;
    QPushButton* FBack = nullptr;
    QPushButton* FNext = nullptr;
    QPushButton* FCancel = nullptr;
};
