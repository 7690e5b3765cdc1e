/*
 * A modal dialog showing a dry run, which checks rows against the table without writing.
 * EnterRunning resets it to a busy state and ShowProgress updates the row count. ShowResult takes
 * the items, writes the overall verdict and selects the first failing item. ShowItem fills the
 * columns and rejected-rows grids for one item. Stop emits StopRequested, and while running,
 * Escape and closing go through StopAfterAsking on the attached job.
 */
#include "ui/wizard/execution/UDryRunDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/common/UBackgroundJob.h"

namespace {

QTableWidget* NewGrid(QWidget* parent, const char* name, const QStringList& headers) {
    // A grid with no rows, one column per header, read-only, whole-row selection, no row numbers
    // and a last column that stretches.
    auto* grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels(headers);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setWordWrap(true);
    return grid;
}

QTableWidgetItem* Cell(const QString& text, const QString& tip = QString()) {
    auto* item = new QTableWidgetItem(text);
    // An empty tip falls back to the cell's own text, so long texts can be read in full on hover.
    item->setToolTip(tip.isEmpty() ? text : tip);
    return item;
}

QString Count(qint64 n) {
    // Plain digits with no grouping, so 1234567 shows as "1234567".
    return QString::number(n);
}

}  // namespace

TDryRunDlg::TDryRunDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DryRunDlg"));
    setWindowTitle(QStringLiteral("Check (Dry Run)"));
    // The wizard's pages must not change the session while it is read.
    setWindowModality(Qt::ApplicationModal);
    auto* main = new QVBoxLayout(this);

    // The verdict, with an icon once known.
    auto* head = new QHBoxLayout();
    FVerdictIcon = new QLabel(this);
    FVerdictIcon->setObjectName(QStringLiteral("imgVerdict"));
    FVerdictIcon->setFixedSize(32, 32);
    FVerdict = new QLabel(this);
    FVerdict->setObjectName(QStringLiteral("lblVerdict"));
    FVerdict->setWordWrap(true);
    FVerdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = FVerdict->font();
    bold.setBold(true);
    FVerdict->setFont(bold);
    head->addWidget(FVerdictIcon, 0, Qt::AlignTop);
    head->addWidget(FVerdict, 1);
    main->addLayout(head);

    // The rows read while it runs.
    auto* progress = new QHBoxLayout();
    FProgressText = new QLabel(this);
    FProgressText->setObjectName(QStringLiteral("lblCheckProgress"));
    // The label is sized for a ten-digit count, so it keeps its width as the number grows.
    FProgressText->setMinimumWidth(
        FProgressText->fontMetrics().horizontalAdvance(QStringLiteral("Rows read: 9999999999")));
    FProgress = new QProgressBar(this);
    FProgress->setObjectName(QStringLiteral("barCheckProgress"));
    // A range of 0 to 0 makes the bar a busy indicator, since the total row count is not known.
    FProgress->setRange(0, 0);
    FProgress->setTextVisible(false);
    FProgress->setAccessibleName(QStringLiteral("Check progress"));
    progress->addWidget(FProgressText);
    progress->addWidget(FProgress, 1);
    main->addLayout(progress);

    // The file shown, when the session has several.
    auto* itemRow = new QHBoxLayout();
    FItem = new QComboBox(this);
    FItem->setObjectName(QStringLiteral("cbbCheckItem"));
    FItem->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FItemLabel = new QLabel(QStringLiteral("&File"), this);
    // The "&File" mnemonic moves focus to the combo box through the buddy.
    FItemLabel->setBuddy(FItem);
    itemRow->addWidget(FItemLabel);
    itemRow->addWidget(FItem);
    itemRow->addStretch(1);
    main->addLayout(itemRow);
    // Choosing another file redraws both grids for that item.
    connect(FItem, &QComboBox::currentIndexChanged, this, [this](int index) { ShowItem(index); });

    FProblems = new QLabel(this);
    FProblems->setObjectName(QStringLiteral("lblCheckProblems"));
    FProblems->setWordWrap(true);
    FProblems->setTextInteractionFlags(Qt::TextSelectableByMouse);
    main->addWidget(FProblems);

    FColumns = NewGrid(this, "grdCheckColumns",
                       {QStringLiteral("Column"), QStringLiteral("Type"), QStringLiteral("Values"),
                        QStringLiteral("Result"), QStringLiteral("Values refused"),
                        QStringLiteral("Format evidence")});
    auto* columnsLabel = new QLabel(QStringLiteral("C&olumns of the table"), this);
    columnsLabel->setBuddy(FColumns);
    main->addWidget(columnsLabel);
    // The columns grid gets stretch 3 and the rejected grid 2 of the spare height.
    main->addWidget(FColumns, 3);

    FRejected = NewGrid(this, "grdCheckRejected",
                        {QStringLiteral("Line"), QStringLiteral("Column"), QStringLiteral("Value"),
                         QStringLiteral("Message")});
    FRejectedLabel = new QLabel(QStringLiteral("&Rows that would be rejected"), this);
    FRejectedLabel->setObjectName(QStringLiteral("lblCheckRejected"));
    FRejectedLabel->setBuddy(FRejected);
    main->addWidget(FRejectedLabel);
    main->addWidget(FRejected, 2);

    auto* bar = new QHBoxLayout();
    FCopy = new QPushButton(QStringLiteral("Co&py Report"), this);
    FCopy->setObjectName(QStringLiteral("btnCopyReport"));
    FCopy->setToolTip(QStringLiteral("Copy the check's report as text"));
    FStop = new QPushButton(QStringLiteral("&Stop"), this);
    FStop->setObjectName(QStringLiteral("btnStopCheck"));
    FClose = new QPushButton(QStringLiteral("&Close"), this);
    FClose->setObjectName(QStringLiteral("btnCloseCheck"));
    bar->addWidget(FCopy);
    bar->addStretch(1);
    bar->addWidget(FStop);
    bar->addWidget(FClose);
    main->addLayout(bar);
    connect(FCopy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(ReportText()); });
    connect(FStop, &QPushButton::clicked, this, [this] {
        // Disabled at once so a second press emits no second StopRequested. The dialog stays in
        // its running state until ShowResult.
        FStop->setEnabled(false);
        Q_EMIT StopRequested();
    });
    // Close is disabled while running, so accepting only happens once a result is shown.
    connect(FClose, &QPushButton::clicked, this, &QDialog::accept);

    resize(920, 600);
}

void TDryRunDlg::EnterRunning() {
    // Clears everything a previous result left behind, so the dialog can be reused for another
    // run.
    FRunning = true;
    FItems.clear();
    FVerdictIcon->clear();
    FVerdictIcon->hide();
    FVerdict->setText(QStringLiteral("Checking every row against the table; nothing is written."));
    FProgressText->setText(QStringLiteral("Rows read: 0"));
    FProgress->show();
    FItemLabel->hide();
    FItem->hide();
    FProblems->hide();
    FColumns->setRowCount(0);
    FRejected->setRowCount(0);
    FRejectedLabel->setText(QStringLiteral("&Rows that would be rejected"));
    FCopy->setEnabled(false);
    FStop->setEnabled(true);
    FClose->setEnabled(false);
    // Only Stop is usable while running. Close and Copy wait for ShowResult, and Escape or closing
    // the window asks through StopAfterAsking.
    FStop->setFocus();
}

void TDryRunDlg::ShowProgress(qint64 rows) {
    FProgressText->setText(QStringLiteral("Rows read: ") + Count(rows));
}

// The verdict over all items:
// 1. Rows read and rows rejected of every item; any item with a problem of its own.
// 2. The text: stopped, failed (rows or problems), passed; nothing was written in any case.
// 3. The items in the list (shown when more than one), the first failing one shown.
void TDryRunDlg::ShowResult(const std::vector<TDryRunItem>& items, bool passes, bool stopped) {
    FRunning = false;
    // A copy is kept so ShowItem and ReportText can reach any item after this call.
    FItems = items;
    // 1.
    qint64 rows = 0;
    qint64 rejected = 0;
    bool problems = false;
    for (const TDryRunItem& item : FItems) {
        rows += item.Rows;
        rejected += item.RejectedRows;
        problems = problems || !item.Problems.isEmpty();
    }
    // 2.
    QString verdict;
    // For example, a stopped check after 1200 rows with 3 rejected reads "Check stopped after 1200
    // rows, of which 3 would be rejected; the rest was not checked. Nothing was written."
    if (FItems.empty())
        verdict = stopped ? QStringLiteral("Check stopped before it read a row.")
                          : QStringLiteral("Nothing was checked.");
    else if (stopped)
        verdict = QStringLiteral("Check stopped after ") + Count(rows) +
                  QStringLiteral(" rows, of which ") + Count(rejected) +
                  QStringLiteral(" would be rejected; the rest was not checked.");
    else if (passes)
        verdict = QStringLiteral("Check passed: all ") + Count(rows) +
                  QStringLiteral(" rows would be imported.");
    else if (rejected > 0)
        verdict = QStringLiteral("Check failed: ") + Count(rejected) + QStringLiteral(" of ") +
                  Count(rows) + QStringLiteral(" rows would be rejected.");
    else
        verdict = QStringLiteral("Check failed: see the problems below.");
    // When nothing was rejected, the "see the problems below" failure text already points there,
    // so the note is added only alongside rejected rows.
    if (problems && rejected > 0) verdict += QStringLiteral(" See also the problems below.");
    FVerdict->setText(verdict + QStringLiteral(" Nothing was written."));
    // Information when passed and not stopped, warning when stopped, critical for a failure.
    const QStyle::StandardPixmap icon =
        passes && !stopped ? QStyle::SP_MessageBoxInformation
                           : (stopped ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxCritical);
    FVerdictIcon->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
    FVerdictIcon->show();
    FVerdictIcon->setAccessibleName(passes && !stopped ? QStringLiteral("Passed")
                                                       : QStringLiteral("Failed"));
    FProgressText->setText(QStringLiteral("Rows read: ") + Count(rows));
    FProgress->hide();
    // 3.
    {
        // Blocked so that clearing and refilling the list does not call ShowItem for each change.
        const QSignalBlocker block(FItem);
        FItem->clear();
        for (const TDryRunItem& item : FItems)
            FItem->addItem((item.Passes() ? QStringLiteral("pass: ") : QStringLiteral("FAIL: ")) +
                           item.Source);
    }
    // The file chooser appears only for two or more items.
    FItemLabel->setVisible(FItems.size() > 1);
    FItem->setVisible(FItems.size() > 1);
    // The first failing item is preselected; with all passing it stays 0.
    int first = 0;
    for (size_t i = 0; i < FItems.size(); ++i)
        if (!FItems[i].Passes()) {
            first = int(i);
            break;
        }
    if (!FItems.empty()) {
        const QSignalBlocker block(FItem);
        // Set with signals blocked; ShowItem below then runs exactly once, with -1 for no items,
        // which leaves both grids empty.
        FItem->setCurrentIndex(first);
    }
    ShowItem(FItems.empty() ? -1 : first);
    FCopy->setEnabled(!FItems.empty());
    FStop->setEnabled(false);
    FClose->setEnabled(true);
    FClose->setDefault(true);
    FClose->setFocus();
}

// One item: its problems, a row per destination column, a row per rejected row kept.
void TDryRunDlg::ShowItem(int index) {
    FColumns->setRowCount(0);
    FRejected->setRowCount(0);
    FProblems->hide();
    // An index outside the items, such as -1 from an empty list, leaves the cleared grids and
    // hidden problems as they are.
    if (index < 0 || index >= int(FItems.size())) return;
    const TDryRunItem& item = FItems[size_t(index)];
    if (!item.Problems.isEmpty()) {
        FProblems->setText(QStringLiteral("Problems: ") + item.Problems.join(u' '));
        FProblems->show();
    }

    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    FColumns->setRowCount(int(item.Columns.size()));
    for (int r = 0; r < int(item.Columns.size()); ++r) {
        const TDryRunColumn& column = item.Columns[size_t(r)];
        FColumns->setItem(r, ccColumn, Cell(column.Name));
        FColumns->setItem(r, ccType, Cell(column.TypeText));
        FColumns->setItem(r, ccValues, Cell(Count(column.Checked)));
        // For example, 4 refused and 2 rounded gives "FAIL: 4 refused; 2 rounded", with a tooltip
        // saying 2 numbers have more decimals than the column keeps.
        QString result = column.Passes() ? QStringLiteral("pass")
                                         : QStringLiteral("FAIL: ") + Count(column.Failed) +
                                               QStringLiteral(" refused");
        if (column.Rounded > 0)
            result += QStringLiteral("; ") + Count(column.Rounded) + QStringLiteral(" rounded");
        auto* resultCell =
            Cell(result, column.Rounded > 0
                             ? Count(column.Rounded) +
                                   QStringLiteral(" numbers have more decimals than the column keeps")
                             : QString());
        if (!column.Passes()) {
            // Failing columns are drawn in dark red and bold.
            resultCell->setForeground(QColor(0xB0, 0x00, 0x00));
            QFont font = FColumns->font();
            font.setBold(true);
            resultCell->setFont(font);
        }
        FColumns->setItem(r, ccResult, resultCell);
        // One refused example per line in the cell.
        FColumns->setItem(r, ccRefused, Cell(column.Examples.join(u'\n')));
        auto* evidence = Cell(column.Evidence);
        if (column.EvidenceWarning) evidence->setIcon(warning);
        FColumns->setItem(r, ccEvidence, evidence);
    }
    // The short columns as wide as their texts; the refused values keep a readable width and
    // the evidence takes the rest, both wrapping.
    for (int c = ccColumn; c < ccEvidence; ++c) FColumns->resizeColumnToContents(c);
    // The refused values are capped at 320 pixels so long examples wrap instead of widening the
    // grid.
    FColumns->setColumnWidth(ccRefused, qMin(FColumns->columnWidth(ccRefused), 320));
    FColumns->resizeRowsToContents();

    FRejected->setRowCount(int(item.Rejected.size()));
    for (int r = 0; r < int(item.Rejected.size()); ++r) {
        const TRowError& row = item.Rejected[size_t(r)];
        // A row with no line number (0 or less) shows its record number instead, for example
        // "record 17".
        const QString line = row.LineNo > 0
                                 ? QString::number(row.LineNo)
                                 : QStringLiteral("record ") + QString::number(row.RecordNo);
        FRejected->setItem(r, rcLine, Cell(line));
        // A negative column index marks an error about the whole record rather than one field.
        FRejected->setItem(r, rcColumn,
                           Cell(row.ColumnIndex >= 0 ? row.FieldName : QStringLiteral("(record)")));
        FRejected->setItem(r, rcValue, Cell(row.Value));
        FRejected->setItem(r, rcMessage, Cell(row.Message));
    }
    // The message takes the rest of the width and wraps.
    for (int c = rcLine; c < rcMessage; ++c) FRejected->resizeColumnToContents(c);
    // Long values are capped at 240 pixels so the message column keeps room.
    FRejected->setColumnWidth(rcValue, qMin(FRejected->columnWidth(rcValue), 240));
    FRejected->resizeRowsToContents();
    QString rejectedText = QStringLiteral("&Rows that would be rejected: ") + Count(item.RejectedRows);
    // When fewer rows are kept than were rejected, the label says so; for example, 500 rejected
    // with 100 kept gives "(the first 100 shown)".
    if (item.RejectedRows > qint64(item.Rejected.size()))
        rejectedText += QStringLiteral(" (the first ") + Count(qint64(item.Rejected.size())) +
                        QStringLiteral(" shown)");
    FRejectedLabel->setText(rejectedText);
}

QString TDryRunDlg::ReportText() const {
    QStringList lines;
    for (const TDryRunItem& item : FItems) lines << TDryRun::ReportOf(item);
    // Each item's report in list order, joined by newlines and ending with one.
    return lines.join(u'\n') + u'\n';
}

void TDryRunDlg::reject() {
    // Escape while running asks first, as closing does.
    if (FRunning && !StopAfterAsking()) return;
    QDialog::reject();
}

void TDryRunDlg::closeEvent(QCloseEvent* event) {
    // A refused stop ignores the event, so the dialog stays open while the check goes on.
    if (FRunning && !StopAfterAsking()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool TDryRunDlg::StopAfterAsking() {
    // With no job attached the answer is true and the dialog closes at once.
    return !FJob || FJob->StopAfterAsking(QStringLiteral("close the window"));
}
