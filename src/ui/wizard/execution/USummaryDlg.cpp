/*
 * Builds the summary pages. Each page has a read-only summary box and a grid of options: rows to
 * convert (All or Part, with a count), rows to skip, errors to allow, and the log file. A Check
 * button at the left of the button bar emits CheckRequested. The controls carry object names that
 * other code can look up, as the preview package does with "grdPreview". The preview variant adds
 * a labelled, read-only grid under the summary.
 */
#include "ui/wizard/execution/USummaryDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <climits>

#include "session/UConvertSession.h"
#include "ui/common/UFileNameEdit.h"

TSummaryDlg::TSummaryDlg(QWidget* parent) : TWizardDlg(parent) {
    setObjectName(QStringLiteral("SummaryDlg"));
    FSummary = new QPlainTextEdit(this);
    FSummary->setObjectName(QStringLiteral("memSummary"));
    FSummary->setReadOnly(true);
    // No wrapping, so each summary line stays on one line and wide lines scroll sideways.
    FSummary->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* summaryLabel = new QLabel(QStringLiteral("S&ummary"), this);
    summaryLabel->setBuddy(FSummary);
    WorkArea()->addWidget(summaryLabel);
    // Stretch 1 lets the summary take the spare height.
    WorkArea()->addWidget(FSummary, 1);

    FOptions = new QGridLayout();
    auto* rows = new QComboBox(this);
    rows->setObjectName(QStringLiteral("cbbConvertRows"));
    rows->addItems({QStringLiteral("All"), QStringLiteral("Part")});
    auto* rowCount = new QSpinBox(this);
    rowCount->setObjectName(QStringLiteral("edtConvertRows"));
    // The counts accept any int from 0 up.
    rowCount->setRange(0, INT_MAX);
    rowCount->setAccessibleName(QStringLiteral("Rows to convert"));
    auto* skip = new QSpinBox(this);
    skip->setObjectName(QStringLiteral("edtSkipRows"));
    skip->setRange(0, INT_MAX);
    auto* skipLabel = new QLabel(QStringLiteral("S&kip Rows"), this);
    skipLabel->setObjectName(QStringLiteral("lblSkipRows"));
    skipLabel->setBuddy(skip);
    auto* errors = new QSpinBox(this);
    errors->setObjectName(QStringLiteral("edtErrorsToAllow"));
    errors->setRange(0, INT_MAX);
    auto* log = new TFileNameEdit(TFileNameEdit::fmSaveFile, this);
    log->setObjectName(QStringLiteral("edtLogFile"));
    log->SetFilter(QStringLiteral("Log files (*.log)|*.log|All files (*.*)|*.*"));
    log->SetDefaultExt(QStringLiteral("log"));
    log->SetDialogTitle(QStringLiteral("Log File"));
    auto* rowsLabel = new QLabel(QStringLiteral("&Convert Rows "), this);
    rowsLabel->setBuddy(rows);
    auto* errorsLabel = new QLabel(QStringLiteral("&Errors to allow"), this);
    errorsLabel->setBuddy(errors);
    auto* logLabel = new QLabel(QStringLiteral("&Log File"), this);
    logLabel->setBuddy(log);
    FOptions->addWidget(rowsLabel, 0, 0);
    FOptions->addWidget(rows, 0, 1);
    FOptions->addWidget(rowCount, 0, 2);
    // Skip Rows shares row 0 with the row count and sits right-aligned next to its box.
    FOptions->addWidget(skipLabel, 0, 3, Qt::AlignRight);
    FOptions->addWidget(skip, 0, 4);
    FOptions->addWidget(errorsLabel, 1, 0);
    FOptions->addWidget(errors, 1, 1);
    FOptions->addWidget(logLabel, 2, 0);
    // The log file edit spans five columns. Column 5 stretches, so the edit takes the width that
    // is left.
    FOptions->addWidget(log, 2, 1, 1, 5);
    FOptions->setColumnStretch(5, 1);
    WorkArea()->addLayout(FOptions);

    FCheck = new QPushButton(QStringLiteral("C&heck..."), this);
    FCheck->setObjectName(QStringLiteral("btnCheck"));
    FCheck->setToolTip(
        QStringLiteral("Dry run: read the whole file and check every value against the table, "
                       "writing nothing"));
    // Inserted at index 0, so Check sits to the left of the page's other buttons.
    ButtonBar()->insertWidget(0, FCheck);
    // Re-emits the click as the page's own signal, so whoever handles it needs no access to the
    // button.
    connect(FCheck, &QPushButton::clicked, this, [this] { Q_EMIT CheckRequested(); });
}

void TSummaryDlg::ShowSummary(TConvertSession* session) {
    // A null session empties the summary.
    FSummary->setPlainText(session ? session->GetDescription() : QString());
}

TPreviewSummaryDlg::TPreviewSummaryDlg(QWidget* parent) : TSummaryDlg(parent) {
    setObjectName(QStringLiteral("PreviewSummaryDlg"));
    auto* grid = new QTableWidget(this);
    grid->setObjectName(QStringLiteral("grdPreview"));
    // The preview is read-only.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row numbers come from the grid's own first column (filled by the grid preview controller),
    // so the vertical header is hidden.
    grid->verticalHeader()->hide();
    auto* label = new QLabel(QStringLiteral("&Preview"), this);
    label->setBuddy(grid);
    // Between the summary and the options.
    WorkArea()->insertWidget(2, label);
    // Stretch 2 against the summary's 1 gives the grid twice the summary's share of the spare
    // height.
    WorkArea()->insertWidget(3, grid, 2);
}
