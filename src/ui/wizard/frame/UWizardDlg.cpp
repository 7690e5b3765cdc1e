/*
 * Builds a page frame: a stretching work area above a sunken line, and a button bar whose leading
 * stretch pushes the buttons right. Each button click is relayed as a page signal that carries the
 * page itself.
 */
#include "ui/wizard/frame/UWizardDlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TWizardDlg::TWizardDlg(QWidget* parent) : QWidget(parent) {
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    FWork = new QVBoxLayout();
    // Stretch factor 1 gives the work area all the extra height.
    main->addLayout(FWork, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    main->addWidget(line);
    FBar = new QHBoxLayout();
    FBar->addStretch(1);
    main->addLayout(FBar);

    FBack = new QPushButton(QStringLiteral("< &Back"), this);
    FBack->setObjectName(QStringLiteral("btnBack"));
    FNext = new QPushButton(QStringLiteral("&Next >"), this);
    FNext->setObjectName(QStringLiteral("btnNext"));
    // setDefault makes Enter press Next.
    FNext->setDefault(true);
    FNext->setAutoDefault(true);
    FCancel = new QPushButton(QStringLiteral("Cancel"), this);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    FBar->addWidget(FBack);
    FBar->addWidget(FNext);
    FBar->addWidget(FCancel);
    connect(FBack, &QPushButton::clicked, this, [this] { Q_EMIT BackRequested(this); });
    connect(FNext, &QPushButton::clicked, this, [this] { Q_EMIT NextRequested(this); });
    connect(FCancel, &QPushButton::clicked, this, [this] { Q_EMIT Closing(this); });
}

void TWizardDlg::SetSteps(const TWizardSteps& steps, int index) {
    FSteps = steps;
    FStepIndex = index;
    // An out-of-range index still stores the steps and the index, but leaves the caption
    // unchanged.
    if (index >= 0 && index < steps.size()) setWindowTitle(steps.at(index).first);
}

void TWizardDlg::HideBack() {
    FBack->hide();
}

QPushButton* TWizardDlg::AddBarButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    // The new button lands after Cancel, because the stretch was added first.
    FBar->addWidget(button);
    return button;
}
