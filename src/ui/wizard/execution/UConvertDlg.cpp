/*
 * Builds the execution pages. TConvertDlg replaces the wizard's Next and Cancel with Stop, Close,
 * Save Session and View, and switches which of them are enabled between the running and idle
 * states. TOutputDlg adds one item's progress widgets. TOutputAllDlg inserts the progress over all
 * files above those widgets. The object names used here are the ones TOutputUIPackage and
 * TNItemConvertExecuteUIPackage look up. The button states stay consistent only if EnterRunning is
 * called before a run and LeaveRunning after it.
 */
#include "ui/wizard/execution/UConvertDlg.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TConvertDlg::TConvertDlg(QWidget* parent) : TWizardDlg(parent) {
    setObjectName(QStringLiteral("ConvertDlg"));
    NextButton()->hide();
    CancelButton()->hide();
    // In the initial idle state Stop and View are disabled, while Close and Save Session are
    // enabled.
    FStop = AddBarButton("btnStop", QStringLiteral("&Stop"));
    FStop->setEnabled(false);
    FClose = AddBarButton("btnClose", QStringLiteral("C&lose"));
    FClose->setToolTip(QStringLiteral("Close wizard and see import results"));
    FSaveSession = AddBarButton("btnSaveSession", QStringLiteral("Save Sess&ion"));
    FView = AddBarButton("btnView", QStringLiteral("&View"));
    FView->setEnabled(false);
    // The run ends at its next row; Close is usable at once.
    connect(FStop, &QPushButton::clicked, this, [this] {
        // Stop disables itself so a second click cannot ask again. FRunning stays true until
        // LeaveRunning is called.
        Q_EMIT StopRequested();
        FStop->setEnabled(false);
        FClose->setEnabled(true);
    });
    connect(FSaveSession, &QPushButton::clicked, this, &TConvertDlg::SaveSessionRequested);
    connect(FView, &QPushButton::clicked, this, &TConvertDlg::ViewRequested);
    connect(FClose, &QPushButton::clicked, this, [this] {
        // When OnCloseRequest is unset the page closes. When it returns false, nothing is emitted
        // and the page stays open.
        if (!OnCloseRequest || OnCloseRequest()) Q_EMIT Closing(this);
    });
}

void TConvertDlg::EnterRunning() {
    FRunning = true;
    // Back is disabled while running so the page cannot be left during a run.
    BackButton()->setEnabled(false);
    FStop->setEnabled(true);
    FClose->setEnabled(false);
    FSaveSession->setEnabled(false);
    FView->setEnabled(false);
}

void TConvertDlg::LeaveRunning() {
    FRunning = false;
    BackButton()->setEnabled(true);
    FStop->setEnabled(false);
    FClose->setEnabled(true);
    FSaveSession->setEnabled(true);
    // View becomes usable only after a run, because both the constructor and EnterRunning disable
    // it.
    FView->setEnabled(true);
}

TOutputDlg::TOutputDlg(QWidget* parent) : TConvertDlg(parent) {
    setObjectName(QStringLiteral("OutputDlg"));
    auto* notify = new QLabel(this);
    notify->setObjectName(QStringLiteral("lblNotify"));
    notify->setWordWrap(true);
    auto* progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("pbConvert"));
    progress->setTextVisible(false);
    auto* percent = new QLabel(this);
    percent->setObjectName(QStringLiteral("lblPercent"));
    auto* message = new QLabel(this);
    message->setObjectName(QStringLiteral("lblMessage"));
    message->setWordWrap(true);
    // The end of a run tells the rows, the time, the file and the table: room for three
    // lines, so that the wrapped text is not cut.
    message->setMinimumHeight(message->fontMetrics().lineSpacing() * 3 + 4);
    // Top alignment keeps a one-line message at the top of the three-line area instead of centring
    // it.
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* output = new QPlainTextEdit(this);
    output->setObjectName(QStringLiteral("memOutput"));
    output->setReadOnly(true);
    // The scroll bar is always shown, so the output's width stays fixed as text fills it.
    output->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* outputLabel = new QLabel(QStringLiteral("&Output"), this);
    outputLabel->setBuddy(output);
    WorkArea()->addWidget(notify);
    WorkArea()->addWidget(progress);
    WorkArea()->addWidget(percent);
    WorkArea()->addWidget(message);
    WorkArea()->addWidget(outputLabel);
    // A stretch of 1 gives the output box all the spare height.
    WorkArea()->addWidget(output, 1);
}

TOutputAllDlg::TOutputAllDlg(QWidget* parent) : TOutputDlg(parent) {
    setObjectName(QStringLiteral("OutputAllDlg"));
    auto* batchNotify = new QLabel(this);
    batchNotify->setObjectName(QStringLiteral("lblBatchNotify"));
    batchNotify->setWordWrap(true);
    auto* batch = new QProgressBar(this);
    batch->setObjectName(QStringLiteral("pbBatch"));
    batch->setTextVisible(false);
    auto* batchPercent = new QLabel(this);
    batchPercent->setObjectName(QStringLiteral("lblBatchPercent"));
    auto* batchMessage = new QLabel(this);
    batchMessage->setObjectName(QStringLiteral("lblBatchMessage"));
    batchMessage->setWordWrap(true);
    // The files' progress first, then the current file's, each under its heading.
    auto* filesHeading = new QLabel(QStringLiteral("All files"), this);
    filesHeading->setObjectName(QStringLiteral("lblBatchHeading"));
    auto* fileHeading = new QLabel(QStringLiteral("Current file"), this);
    fileHeading->setObjectName(QStringLiteral("lblItemHeading"));
    // The fixed indexes 0 to 6 put the batch block in front of TOutputDlg's widgets. For example,
    // "lblNotify" moves from index 0 to index 7, just under the "Current file" heading.
    WorkArea()->insertWidget(0, filesHeading);
    WorkArea()->insertWidget(1, batchNotify);
    WorkArea()->insertWidget(2, batch);
    WorkArea()->insertWidget(3, batchPercent);
    WorkArea()->insertWidget(4, batchMessage);
    // The gap between the two blocks is half a line of the page's font.
    WorkArea()->insertSpacing(5, fontMetrics().height() / 2);
    WorkArea()->insertWidget(6, fileHeading);
}
