/*
 * Builds the wizard window: a step list on the left that follows the current page, and a stack of
 * pages on the right. SetSteps fills the list and fixes its width. ShowPage switches the stack,
 * bolds the page's step, takes its caption and sets focus. Closing goes through reject, which
 * OnCloseQuery may veto.
 */
#include "ui/wizard/frame/UConvertWizardDlg.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ui/common/UGuiResources.h"

namespace {
// The role just after Qt::UserRole, which keeps each step's comment on its list item.
constexpr int CommentRole = Qt::UserRole + 1;
}  // namespace

TConvertWizardDlg::TConvertWizardDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ConvertWizardDlg"));
    setWindowIcon(AppIcon());
    setSizeGripEnabled(true);
    auto* main = new QHBoxLayout(this);

    auto* side = new QVBoxLayout();
    FStepList = new QListWidget(this);
    FStepList->setObjectName(QStringLiteral("lstSteps"));
    FStepList->setAccessibleName(QStringLiteral("Steps"));
    FStepList->setFocusPolicy(Qt::NoFocus);
    FStepList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list shows where the user is; moving happens with Back and Next.
    FStepList->setEnabled(true);
    // Enabled but transparent to the mouse, so the list is drawn in normal colours yet a click
    // cannot change the step.
    FStepList->setAttribute(Qt::WA_TransparentForMouseEvents);
    FStepList->setSpacing(3);
    side->addWidget(FStepList, 1);
    main->addLayout(side);

    FStack = new QStackedWidget(this);
    FStack->setObjectName(QStringLiteral("stkPages"));
    main->addWidget(FStack, 1);
    resize(900, 620);
}

void TConvertWizardDlg::AddPage(TWizardDlg* page) {
    FStack->addWidget(page);
}

void TConvertWizardDlg::SetSteps(const TWizardSteps& steps) {
    FSteps = steps;
    FStepList->clear();
    int widest = 0;
    for (int i = 0; i < steps.size(); ++i) {
        auto* item =
            new QListWidgetItem(QString::number(i + 1) + QStringLiteral(". ") + steps.at(i).first +
                                u'\n' + QStringLiteral("    ") + steps.at(i).second);
        item->setData(CommentRole, steps.at(i).second);
        FStepList->addItem(item);
        widest = qMax(widest, FStepList->fontMetrics().horizontalAdvance(item->text()));
    }
    // At least 150 pixels, plus 40 of margin.
    FStepList->setFixedWidth(qMax(widest, 150) + 40);
}

void TConvertWizardDlg::ShowPage(TWizardDlg* page) {
    FStack->setCurrentWidget(page);
    const int index = page->StepIndex();
    for (int i = 0; i < FStepList->count(); ++i) {
        QListWidgetItem* item = FStepList->item(i);
        QFont font = item->font();
        // Only the page's step is bold. An index out of range bolds none and leaves the selection
        // as it was.
        font.setBold(i == index);
        item->setFont(font);
    }
    if (index >= 0 && index < FStepList->count()) FStepList->setCurrentRow(index);
    setWindowTitle(page->Caption());
    // Next becomes the default button, so Enter advances.
    page->NextButton()->setDefault(true);
    // Focus goes to the page's first control, or else to Next if it is visible.
    if (QWidget* first = page->FirstControl())
        first->setFocus(Qt::OtherFocusReason);
    else if (page->NextButton()->isVisible())
        page->NextButton()->setFocus(Qt::OtherFocusReason);
}

TWizardDlg* TConvertWizardDlg::CurrentPage() const {
    return qobject_cast<TWizardDlg*>(FStack->currentWidget());
}

void TConvertWizardDlg::reject() {
    // On a refusal, the window stays open.
    if (OnCloseQuery && !OnCloseQuery()) return;
    QDialog::reject();
}
