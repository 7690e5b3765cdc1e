/*
 * Builds a query window: a vertical tool bar, an SQL editor over a stacked panel that shows either
 * the result grid or a message memo, and one status label. Run prepares a TSqlRunner on the
 * window's thread and hands its execution to a TBackgroundJob, whose thread posts progress lines,
 * errors and the first rows back through TRunEvents. Every later piece of background work (the
 * next portion, all rows, a whole value again) also starts through StartWork and ends in
 * WorkEnded, which then calls the stored done function. Each starter checks IsRunning first, so
 * one job at a time uses the query and the window's connection. The model's Fetcher sends grid
 * scrolling to FetchNext, so rows are read only on the job's thread.
 */
#include "ui/query/USqlForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/UException.h"
#include "base/ULogger.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlRunner.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "engine/URunEvents.h"
#include "ui/common/UBackgroundJob.h"
#include "ui/common/UCodeEditor.h"
#include "ui/common/UErrorReport.h"
#include "ui/common/UFileChooser.h"
#include "ui/common/UMessageService.h"
#include "ui/common/USchemaChanges.h"
#include "ui/query/UPanDBGrid.h"
#include "ui/query/UQueryResultModel.h"
#include "ui/query/USqlMruList.h"

namespace {
// The colour of error lines in the memo; every other line takes the palette's text colour.
const QColor ErrorColor(0xc0, 0, 0);

QString SqlFilter() {
    return QStringLiteral("Sql file (*.sql)");
}

// Statements whose run may add, drop or rename tables: the object tree is told.
bool ChangesTables(const QString& text) {
    // Built once. The keyword must start the text or follow a semicolon and end at a word
    // boundary: "select 1; drop table t" matches, "select created from t" does not.
    static const QRegularExpression head(
        QStringLiteral("(^|;)\\s*(create|drop|alter|rename)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return head.match(text).hasMatch();
}

// The modal query window: closing it (the close box and Escape come here too) while its
// job runs asks first.
class TSqlFormDialog : public QDialog {
public:
    using QDialog::QDialog;
    // Set by ShowModal; while it is null the dialog closes without asking.
    TSqlForm* Form = nullptr;
    void reject() override {
        // A refusal from CanClose (a running job kept, or the text kept) leaves the dialog open.
        if (Form && !Form->CanClose()) return;
        QDialog::reject();
    }
};
}  // namespace

TSqlForm::TSqlForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SqlForm"));
    setWindowTitle(QStringLiteral("Query"));
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 2);
    main->setSpacing(2);
    auto* body = new QHBoxLayout();
    body->setSpacing(2);

    // 1. The vertical tool bar.
    FTools = new QToolBar(this);
    FTools->setObjectName(QStringLiteral("tbSql"));
    FTools->setOrientation(Qt::Vertical);
    FTools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    FTools->setIconSize(QSize(20, 20));
    QStyle* style = this->style();
    NewAction("actOpen", QStringLiteral("Open"), QStringLiteral("Open Sql File"),
              style->standardIcon(QStyle::SP_DialogOpenButton));
    NewAction("actSave", QStringLiteral("Save"), QStringLiteral("Save Sql"),
              style->standardIcon(QStyle::SP_DialogSaveButton));
    NewAction("actClear", QStringLiteral("Clear"), QStringLiteral("Clear Text"),
              style->standardIcon(QStyle::SP_DialogResetButton));
    FTools->addSeparator();
    FRun = NewAction("actRun", QStringLiteral("Run"), QStringLiteral("Execute (F8, F5)"),
                     style->standardIcon(QStyle::SP_MediaPlay));
    FRun->setShortcuts({QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_F5)});
    FStop = NewAction("actStop", QStringLiteral("Stop"), QStringLiteral("Stop Fetch"),
                      style->standardIcon(QStyle::SP_MediaStop));
    FStop->setEnabled(false);
    FTools->addSeparator();
    FWordWrap = NewAction("actWordWrap", QStringLiteral("Wrap"), QStringLiteral("Word Wrap"),
                          style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
    FWordWrap->setCheckable(true);
    body->addWidget(FTools);
    // The Open, Save and Clear actions are found by the object names NewAction gave them; Open,
    // Save and Run go through Guarded, Clear and Stop do not.
    connect(findChild<QAction*>(QStringLiteral("actOpen")), &QAction::triggered, this,
            [this] { Guarded([&] { Open(); }); });
    connect(findChild<QAction*>(QStringLiteral("actSave")), &QAction::triggered, this,
            [this] { Guarded([&] { Save(); }); });
    connect(findChild<QAction*>(QStringLiteral("actClear")), &QAction::triggered, this,
            [this] { FSql->clear(); });
    connect(FRun, &QAction::triggered, this, [this] { Guarded([&] { Run(); }); });
    connect(FStop, &QAction::triggered, this, [this] { Stop(); });
    connect(FWordWrap, &QAction::toggled, this, [this](bool on) {
        FSql->setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    });

    // 2. The editor above, the grid or the memo below.
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("splSql"));
    FSql = new TCodeEditor(split, THighlight::Sql);
    FSql->setObjectName(QStringLiteral("edtSql"));
    FSql->setAccessibleName(QStringLiteral("SQL"));
    FResultPanels = new QStackedWidget(split);
    FResultPanels->setObjectName(QStringLiteral("pnlResult"));
    FGridPanel = new QWidget(FResultPanels);
    FGridPanel->setObjectName(QStringLiteral("pnlGrid"));
    auto* gridLayout = new QVBoxLayout(FGridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    auto* navigator = new QToolBar(FGridPanel);
    navigator->setObjectName(QStringLiteral("navResult"));
    navigator->setIconSize(QSize(14, 14));
    // One navigator button per entry, in this order; each button's object name picks its branch in
    // the handler below.
    const struct {
        const char* Name;
        const char* Hint;
        QStyle::StandardPixmap Icon;
    } moves[] = {{"actFirst", "First record", QStyle::SP_MediaSkipBackward},
                 {"actPrior", "Prior record", QStyle::SP_MediaSeekBackward},
                 {"actNext", "Next record", QStyle::SP_MediaSeekForward},
                 {"actLast", "Last record", QStyle::SP_MediaSkipForward}};
    for (const auto& move : moves) {
        QAction* action = navigator->addAction(style->standardIcon(move.Icon), QString());
        action->setObjectName(QLatin1String(move.Name));
        action->setToolTip(QLatin1String(move.Hint));
        action->setText(QLatin1String(move.Hint));
        const QString name = QLatin1String(move.Name);
        // The name is captured by value, so each button runs only the branch whose name it
        // carries.
        connect(action, &QAction::triggered, this, [this, name] {
            if (!FModel || FModel->rowCount() == 0) return;
            // With no current cell the move counts from row 0, so Next then goes to row 1.
            const int current = FGrid->currentIndex().isValid() ? FGrid->currentIndex().row() : 0;
            if (name == QLatin1String("actFirst")) MoveTo(0);
            if (name == QLatin1String("actPrior")) MoveTo(current - 1);
            if (name == QLatin1String("actNext")) {
                // On the last loaded row Next first asks for the next portion; through the Fetcher
                // that read runs in the background, and MoveTo ignores a row that is not loaded
                // yet.
                if (current + 1 >= FModel->rowCount()) FModel->fetchMore(QModelIndex());
                MoveTo(current + 1);
            }
            if (name == QLatin1String("actLast"))
                FetchAllThen([this] {
                    if (FModel) MoveTo(FModel->rowCount() - 1);
                });
        });
    }
    gridLayout->addWidget(navigator);
    FGrid = new TPanDBGrid(FGridPanel);
    gridLayout->addWidget(FGrid, 1);
    FResultPanels->addWidget(FGridPanel);
    FMessage = new QPlainTextEdit(FResultPanels);
    FMessage->setObjectName(QStringLiteral("memMessage"));
    FMessage->setReadOnly(true);
    FMessage->setAccessibleName(QStringLiteral("Messages"));
    FResultPanels->addWidget(FMessage);
    // The memo shows first; ShowFirstRows switches to the grid once a result has rows to show.
    FResultPanels->setCurrentWidget(FMessage);
    split->addWidget(FSql);
    split->addWidget(FResultPanels);
    // The editor takes two parts of the height and the result panel three.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    body->addWidget(split, 1);
    main->addLayout(body, 1);

    // 3. One status panel.
    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("lblStatus"));
    FStatus->setFrameShape(QFrame::StyledPanel);
    FStatus->setFrameShadow(QFrame::Sunken);
    main->addWidget(FStatus);

    // 4. The job, and the grid's reading through it.
    FJob = new TBackgroundJob(QStringLiteral("The query"), this);
    connect(FJob, &TBackgroundJob::Finished, this, &TSqlForm::WorkEnded);
    // The grid's requests to read all rows and to see a whole value come back to this window,
    // which runs them as jobs.
    FGrid->FetchAllThen = [this](std::function<void()> then) { FetchAllThen(std::move(then)); };
    FGrid->ViewWholeValue = [this](int row, int column) { ViewWholeValue(row, column); };
    // Scrolling can reach the last loaded row, which is when FetchIfWanted reads the next portion.
    connect(FGrid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { FetchIfWanted(); });
}

TSqlForm::~TSqlForm() {
    // The job ends before what it reads goes; the model's query goes before the view that
    // shows it, and before the connection.
    delete FJob;
    FJob = nullptr;
    // The grid let go of its model asks for no further rows (its scroll bar moves).
    if (FModel) FModel->Fetcher = nullptr;
    FGrid->SetResult(nullptr);
    FModel.reset();
    FRunner.reset();
    FConnection = nullptr;
    // FConnection only points into FOwn, so it is cleared first and the owned connection goes
    // last.
    FOwn.reset();
}

QAction* TSqlForm::NewAction(const char* name, const QString& caption, const QString& hint,
                             const QIcon& icon) {
    QAction* action = FTools->addAction(icon, caption);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    // The window's own keys, whichever of its widgets has the focus.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Added to the window as well as the tool bar, so its shortcut works anywhere inside the
    // window.
    addAction(action);
    return action;
}

void TSqlForm::SetSqlText(const QString& sql) {
    FSql->setText(sql);
    // Text set from code does not count as an unsaved change.
    FSql->setModified(false);
}

bool TSqlForm::IsModified() const {
    return FSql->isModified();
}

QString TSqlForm::Caption() const {
    QString caption = windowTitle().trimmed();
    // The title falls back to the parent window's title, then to "Query".
    if (QWidget* frame = parentWidget(); caption.isEmpty() && frame)
        caption = frame->windowTitle().trimmed();
    return caption.isEmpty() ? QStringLiteral("Query") : caption;
}

bool TSqlForm::ConfirmTextLoss() {
    // Nothing is lost when the text is unchanged or only whitespace.
    if (!FSql->isModified() || FSql->text().trimmed().isEmpty()) return true;
    switch (Messages().AskYesNoCancel(QStringLiteral("The SQL of \"") + Caption() +
                                      QStringLiteral("\" has changed. Save it?"))) {
        case TMessageService::TAnswer::Yes:
            // The answer is Save's own result, so cancelling its file dialog keeps the window
            // open.
            return Save();
        case TMessageService::TAnswer::No:
            return true;
        case TMessageService::TAnswer::Cancel:
            break;
    }
    return false;
}

bool TSqlForm::CanClose() {
    // Without asking, the job is stopped and waited for before the text question, so no thread
    // still reads once the window may close; a refusal to stop keeps it open.
    if (FJob && FJob->IsRunning()) {
        if (!AskBeforeStopping) {
            FJob->Stop();
            FJob->Wait();
        } else if (!FJob->StopAfterAsking(QStringLiteral("close the window"))) {
            return false;
        }
    }
    return ConfirmTextLoss();
}

void TSqlForm::closeEvent(QCloseEvent* event) {
    if (!CanClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool TSqlForm::IsRunning() const {
    return FJob && FJob->IsRunning();
}

void TSqlForm::WaitForRun() {
    if (FJob) FJob->Wait();
}

void TSqlForm::Stop() {
    if (FJob) FJob->Stop();
}

QString TSqlForm::SqlText() const {
    return FSql->text();
}

QString TSqlForm::MessageText() const {
    return FMessage->toPlainText();
}

QString TSqlForm::StatusText() const {
    return FStatus->text();
}

bool TSqlForm::GridShown() const {
    return FResultPanels->currentWidget() == FGridPanel;
}

void TSqlForm::ShowInfo() {
    FResultPanels->setCurrentWidget(FMessage);
}

void TSqlForm::ShowGrid() {
    FResultPanels->setCurrentWidget(FGridPanel);
}

void TSqlForm::MoveTo(int row) {
    // Rows outside the model, including any row of an empty model, are ignored.
    if (!FModel || row < 0 || row >= FModel->rowCount()) return;
    // The current column stays; with no current cell the first column is taken.
    const int column = FGrid->currentIndex().isValid() ? FGrid->currentIndex().column() : 0;
    FGrid->setCurrentIndex(FModel->index(row, column));
    FGrid->scrollTo(FGrid->currentIndex());
}

void TSqlForm::SetFirstMemoLine(const QString& text) {
    // Replaces the first line's text in place, so each progress line overwrites "Executing..."
    // instead of adding a line.
    QTextCursor cursor(FMessage->document()->firstBlock());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    // The default text colour, so a progress line never takes the red of an error.
    format.setForeground(QPalette().color(QPalette::Text));
    cursor.insertText(text, format);
}

void TSqlForm::RemoveFirstMemoLine() {
    QTextCursor cursor(FMessage->document()->firstBlock());
    // Takes the first line with its paragraph break; when it is the only line there is no next
    // block, so just its text goes.
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    if (!cursor.hasSelection())
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TSqlForm::AppendMemo(const QString& text, bool error) {
    QTextCursor cursor(FMessage->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(error ? ErrorColor : QPalette().color(QPalette::Text));
    // A new paragraph only when the memo holds text, so the first line written does not leave an
    // empty line above it.
    if (!FMessage->document()->isEmpty()) cursor.insertBlock();
    cursor.insertText(text, format);
}

// Run:
// 1. Refused while the job runs. The last result goes; "Executing..." in the memo.
// 2. The selection, or the whole text; its DEFINE lines applied and its macros asked here.
// 3. On the job's thread: the window's connection (opened at the first run), the run with
//    its progress lines and errors as they come; a result's first rows go to the grid,
//    then its rows are counted. The window answers throughout and Stop ends the run.
// 4. RunEnded: the progress line goes; the result's status, else the totals in the memo.
void TSqlForm::Run() {
    // 1.
    if (IsRunning()) return;
    // The grid lets go of the old model before the model is destroyed.
    FGrid->SetResult(nullptr);
    FModel.reset();
    FStatus->clear();
    FResultStatus.clear();
    FMessage->clear();
    SetFirstMemoLine(QStringLiteral("Executing..."));
    ShowInfo();
    if (!FFactory || !FFactory->GetConnection()) throw Exception(QStringLiteral("Not logged on."));
    // 2.
    const QString text = FSql->HasSelection() ? FSql->selectedText() : FSql->text();
    // No connection yet: the job's thread gives it one in SetConnection before Execute.
    FRunner = std::make_unique<TSqlRunner>(nullptr, nullptr);
    FRunner->CountLater = true;  // the first rows show before the rows are counted
    // The same limit as the model's, so a large value read for the grid is cut at LobDisplayLimit
    // characters.
    FRunner->LobReadLimit = TQueryResultModel::LobDisplayLimit;
    FRunner->Prepare(text);
    // 3.
    TRunEvents* events = FJob->Events();
    // One line per 1000 rows changed: each is shown (none replaces another).
    FRunner->OnProgress = [this, events](qint64 affected) {
        events->Post([this, affected] {
            SetFirstMemoLine(QStringLiteral("Executing... ") + QString::number(affected) +
                             QStringLiteral(" Affected"));
        });
    };
    FRunner->OnError = [this, events](const QString& error) {
        events->Post([this, error] {
            AppendMemo(error, true);
            // An empty red line after each error keeps errors apart.
            AppendMemo(QString(), true);
        });
    };
    // A raw pointer is safe to hold in the work: FRunner is replaced only by Run, which refuses
    // while the job runs.
    TSqlRunner* runner = FRunner.get();
    StartWork(
        [this, runner, events] {
            // Runs on the job's thread, so the first run opens the window's own connection there.
            TUniConnection* connection = OwnConnection();
            TDBDictionary* dictionary = FOwn->GetDictionary();
            runner->SetConnection(connection, dictionary ? dictionary->Helper() : nullptr);
            runner->Execute();
            // A statement with no result set ends here; RunEnded writes the totals.
            if (!runner->Result()) return;
            // The first rows, then the count (the count reads the whole result on the
            // server); the window reads nothing of the query meanwhile.
            TUniQuery* query = runner->Result();
            // FetchStep (256) rows are read before the query changes hands, so the grid opens with
            // rows.
            TResultRows rows = TQueryResultModel::ReadRows(
                query, query->FieldCount(), TQueryResultModel::FetchStep, &FStopFlag);
            // The query moves into a shared holder, since a lambda holding a move-only unique_ptr
            // could not be copied.
            auto holder = std::make_shared<std::unique_ptr<TUniQuery>>(runner->TakeResult());
            events->Post([this, holder, rows = std::move(rows)]() mutable {
                ShowFirstRows(std::move(*holder), std::move(rows));
            });
            // The job keeps the raw query pointer to count its rows after the model owns it; the
            // model stays busy meanwhile, so the window reads nothing. No count once Stop was
            // pressed.
            if (runner->CountPending() && !FStopFlag) runner->CountResult(query);
        },
        [this] { RunEnded(); });
}

void TSqlForm::ShowFirstRows(std::unique_ptr<TUniQuery> query, TResultRows rows) {
    // The model takes the query, and its fetchMore goes to FetchNext.
    FModel = std::make_unique<TQueryResultModel>(std::move(query));
    FModel->Fetcher = [this] { FetchNext(); };
    // The job still counts: no further rows until it has ended.
    FModel->SetBusy(true);
    FModel->AppendRows(std::move(rows));
    FGrid->SetResult(FModel.get());
    // Column widths are kept to 200 at most.
    FGrid->LimitColumnWidths(200);
    ShowGrid();
    if (FRunner) {
        // The elapsed time so far; ShowResultStatus writes the final time and the record count
        // when the job ends.
        FResultStatus = TSqlRunner::SecondsText(FRunner->ElapsedMs()) + QStringLiteral(" second(s)");
        FStatus->setText(FResultStatus);
    }
}

void TSqlForm::RunEnded() {
    // 4.
    TSqlRunner* runner = FRunner.get();
    // Only a run made a runner; without one there is nothing to report.
    if (!runner) return;
    RemoveFirstMemoLine();
    // The schema is told by the statement text alone, whether or not the run succeeded.
    if (ChangesTables(runner->RunText())) TSchemaChanges::Tell();
    const QString seconds = TSqlRunner::SecondsText(runner->ElapsedMs());
    QString failure;
    try {
        // An error thrown by the work on the job's thread comes back here.
        FJob->RethrowError();
    } catch (const std::exception& e) {
        failure = ExceptionMessage(e);
    }
    if (!failure.isEmpty()) {
        // The window's connection could not be opened, or the run broke off.
        AppendMemo(failure, true);
        ShowInfo();
        return;
    }
    // A result shows its status in the label; a reading error goes to the memo in red, and the
    // memo is shown over the grid.
    if (FModel) {
        ShowResultStatus();
        if (!FModel->FetchError().isEmpty()) {
            AppendMemo(FModel->FetchError(), true);
            ShowInfo();
        }
        return;
    }
    ShowInfo();
    // A stopped run still writes its totals below "Stopped".
    if (runner->Stopped()) AppendMemo(QStringLiteral("Stopped"), false);
    // A query that failed says so in red and nothing else.
    if (runner->Failed() && runner->RanAsQuery()) return;
    AppendMemo(QString::number(runner->Affected()) + QStringLiteral(" Affected"), false);
    AppendMemo(seconds + QStringLiteral(" seconds. "), false);
}

void TSqlForm::ShowResultStatus() {
    if (!FRunner) return;
    // The count comes first only when the runner counted: 1200 rows give "1200 record(s)  ", then
    // the seconds text and " second(s)".
    FResultStatus = (FRunner->RecordCountOn()
                         ? QString::number(FRunner->RecordCount()) + QStringLiteral(" record(s)  ")
                         : QString()) +
                    TSqlRunner::SecondsText(FRunner->ElapsedMs()) + QStringLiteral(" second(s)");
    FStatus->setText(FResultStatus);
}

TUniConnection* TSqlForm::OwnConnection() {
    // The twin connection is opened once per window; FConnection keeps its pointer for the stop
    // function, which cancels through it.
    if (!FOwn) {
        FOwn = FFactory->OpenTwin();
        FConnection = FOwn->GetConnection();
    } else if (!FOwn->GetConnection()->Connected()) {
        // A dropped connection is connected again before the next work uses it.
        FOwn->GetConnection()->Connect();
    }
    return FOwn->GetConnection();
}

void TSqlForm::StartWork(std::function<void()> work, std::function<void()> done) {
    // One done function at a time; the starters' IsRunning checks keep it from being overwritten
    // by a second work.
    FDone = std::move(done);
    // Cleared before each work, since the ReadRows loops and the count stop on it.
    FStopFlag = false;
    FRun->setEnabled(false);
    FStop->setEnabled(true);
    FSql->viewport()->setCursor(Qt::BusyCursor);
    // A busy model reads nothing while the job may use its query.
    if (FModel) FModel->SetBusy(true);
    TSqlRunner* runner = FRunner.get();
    // The stop function sets the flag, stops the runner held when the work started (for a fetch
    // this is the last run's runner) and cancels the statement on the window's connection.
    FJob->Start(std::move(work), [this, runner] {
        FStopFlag = true;
        if (runner) runner->Stop();
        if (TUniConnection* connection = FConnection) connection->Cancel();
    });
}

void TSqlForm::WorkEnded() {
    FRun->setEnabled(true);
    FStop->setEnabled(false);
    FSql->viewport()->unsetCursor();
    // The model may read again: busy cleared, and FetchDone lets it ask for the next portion.
    if (FModel) {
        FModel->SetBusy(false);
        FModel->FetchDone();
    }
    // The done function is moved out before it runs, so a done function that starts another work
    // keeps that work's own FDone.
    std::function<void()> done = std::move(FDone);
    FDone = nullptr;
    if (done) done();
    // An error the work's own end did not take (reading a value again) goes to the status.
    try {
        FJob->RethrowError();
    } catch (const std::exception& e) {
        FStatus->setText(FResultStatus + QStringLiteral("    ") + ExceptionMessage(e));
    }
    // After every work, a grid still at its last row asks for the next portion, so reading goes on
    // in a chain.
    FetchIfWanted();
}

void TSqlForm::FetchIfWanted() {
    // The grid shows its last rows and more are there: the next portion.
    if (!FModel || IsRunning() || !FModel->canFetchMore(QModelIndex())) return;
    QScrollBar* bar = FGrid->verticalScrollBar();
    // Only when the scroll bar is at its end: a result that fits on screen has maximum 0 and value
    // 0, so its next portion is read at once.
    if (bar->value() >= bar->maximum()) FModel->fetchMore(QModelIndex());
}

void TSqlForm::FetchNext() {
    // A refused read still calls FetchDone, else the model would wait for a portion that never
    // comes and ask for no more.
    if (!FModel || !FJob || IsRunning()) {
        if (FModel) FModel->FetchDone();
        return;
    }
    TRunEvents* events = FJob->Events();
    TUniQuery* query = FModel->Query();
    const int columns = FModel->columnCount();
    StartWork(
        [this, events, query, columns] {
            TResultRows rows = TQueryResultModel::ReadRows(
                query, columns, TQueryResultModel::FetchStep, &FStopFlag);
            events->Post([this, rows = std::move(rows)]() mutable {
                if (FModel) FModel->AppendRows(std::move(rows));
            });
        },
        [] {});
}

void TSqlForm::FetchAllThen(std::function<void()> then) {
    if (!FModel || IsRunning()) return;
    if (FModel->AllFetched()) {
        if (then) then();
        return;
    }
    TRunEvents* events = FJob->Events();
    TUniQuery* query = FModel->Query();
    const int columns = FModel->columnCount();
    // The rows already held, so the status counts on from there.
    const int before = FModel->rowCount();
    FStatus->setText(QStringLiteral("Reading rows... ") + QString::number(before));
    // Shared between the work and its done function, which reads it on the window's thread.
    auto stopped = std::make_shared<bool>(false);
    StartWork(
        [this, events, query, columns, before, stopped] {
            qint64 read = before;
            bool atEnd = false;
            while (!atEnd && !FStopFlag) {
                TResultRows rows = TQueryResultModel::ReadRows(
                    query, columns, TQueryResultModel::FetchStep * 16, &FStopFlag);
                atEnd = rows.AtEnd;
                read += rows.Rows;
                events->Post([this, rows = std::move(rows)]() mutable {
                    if (FModel) FModel->AppendRows(std::move(rows));
                });
                events->Post(
                    [this, read] {
                        FStatus->setText(QStringLiteral("Reading rows... ") +
                                         QString::number(read));
                    },
                    true);
            }
            *stopped = !atEnd;
        },
        [this, then = std::move(then), stopped] {
            // The reading status goes, and the next function runs only after a full read without a
            // reading error.
            FStatus->setText(FResultStatus);
            if (*stopped) {
                FStatus->setText(FResultStatus + QStringLiteral("    Reading stopped"));
                return;
            }
            if (FModel && !FModel->FetchError().isEmpty()) {
                AppendMemo(FModel->FetchError(), true);
                return;
            }
            if (then) then();
        });
}

// The whole value of a cell read in part: the result's statement runs again on the window's
// connection and is read to the row, the cell's column whole; the row must be the one the
// grid shows (its other values the same), else the part read is shown.
void TSqlForm::ViewWholeValue(int row, int column) {
    if (!FModel || IsRunning()) return;
    const QString sql = FModel->Query()->SQL();
    QStringList shown;
    // The text of each cell that is neither cut nor null; an empty entry is not compared below.
    for (int c = 0; c < FModel->columnCount(); ++c)
        shown << (FModel->IsCut(row, c) || FModel->IsNull(row, c) ? QString()
                                                                   : FModel->CellText(row, c));
    auto value = std::make_shared<QString>();
    auto found = std::make_shared<bool>(false);
    FStatus->setText(QStringLiteral("Reading the value..."));
    StartWork(
        [this, sql, row, column, shown, value, found] {
            TUniQuery query(OwnConnection());
            query.ParamCheck = false;
            // Rows before the wanted one are read with limit 0, and the limit becomes -1 just
            // before the last Next: for row 3, Next at r = 0, 1, 2 sets -1 at r = 2, so row 3 is
            // read with -1, the same as row 0 from Open.
            query.LobReadLimit = row == 0 ? -1 : 0;
            query.SetSQL(sql);
            query.Open();
            for (int r = 0; r < row && !query.Eof() && !FStopFlag; ++r) {
                if (r + 1 == row) query.LobReadLimit = -1;
                query.Next();
            }
            // Past the end, or stopped: found stays false and the part read is shown.
            if (query.Eof() || FStopFlag) return;
            // Any value that differs from the grid's means the result changed since, so nothing is
            // taken.
            for (int c = 0; c < query.FieldCount() && c < shown.size(); ++c)
                if (!shown[c].isEmpty() && query.Fields(c)->AsString() != shown[c]) return;
            *value = query.Fields(column)->AsString();
            *found = true;
        },
        [this, row, column, value, found] {
            // Runs on the window's thread; a model gone meanwhile shows nothing.
            FStatus->setText(FResultStatus);
            if (!FModel) return;
            if (*found) {
                FGrid->ShowInViewer(*value);
                return;
            }
            FStatus->setText(FResultStatus +
                             QStringLiteral("    The whole value could not be read again"));
            // The part read for the grid is shown instead, with the reason in the status.
            FGrid->ShowInViewer(FModel->CellText(row, column));
        });
}

void TSqlForm::ShowModal(TDBObjectFactory* factory, const QString& sql, QWidget* parent) {
    // The dialog lives on the stack; the form is its child and goes with it when exec returns.
    TSqlFormDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SqlFormDlg"));
    dialog.setWindowTitle(QStringLiteral("Query"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new TSqlForm(&dialog);
    // It only shows rows: closing it stops their reading without a question.
    form->AskBeforeStopping = false;
    dialog.Form = form;
    layout->addWidget(form);
    form->SetDBObjectFactory(factory);
    form->SetSqlText(sql);
    // About 130 average characters wide and 36 lines high in the form's font.
    dialog.resize(form->fontMetrics().averageCharWidth() * 130, form->fontMetrics().height() * 36);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    // The run starts inside the dialog's own event loop.
    QTimer::singleShot(0, form, [form] { Guarded([&] { form->Run(); }); });
    dialog.exec();
}

void TSqlForm::LoadFile(const QString& path) {
    // UTF-8 unless Read reports another encoding through the pointer.
    TTextFileEncoding encoding = TTextFileEncoding::Utf8;
    const QString text = TTextFile::Read(path, &encoding);
    // Any CRLF in the file makes the editor keep Windows line ends; otherwise Unix ones.
    FSql->setEolMode(text.contains(QLatin1String("\r\n")) ? QsciScintilla::EolWindows
                                                          : QsciScintilla::EolUnix);
    FSql->setText(text);
    FSql->setModified(false);
    FFilePath = path;
    FEncoding = encoding;
    // Each loaded file joins the recent-files list.
    TSqlMruList().Add(path);
}

void TSqlForm::Open() {
    // A refusal to lose the changed text cancels the open before any file is chosen.
    if (!ConfirmTextLoss()) return;
    const QString path =
        ChooseOpenFile(this, QStringLiteral("dlgOpenSql"), QStringLiteral("Open Sql File"),
                       SqlFilter(), QStringLiteral("sql"));
    if (!path.isEmpty()) LoadFile(path);
}

bool TSqlForm::Save() {
    // Empty text is not saved, and the caller sees false as for a cancelled save.
    if (FSql->text().isEmpty()) return false;
    const QString path =
        ChooseSaveFile(this, QStringLiteral("dlgSaveSql"), QStringLiteral("Save Sql"), SqlFilter(),
                       QStringLiteral("sql"));
    if (path.isEmpty()) return false;
    // The file keeps the encoding it was loaded in; a new file is UTF-8.
    TTextFileEncoding encoding = FEncoding;
    TTextFile::Write(path, FSql->text(), encoding);
    QString message = QStringLiteral("Sql File \"") + path + QStringLiteral("\" Saved");
    if (encoding != FEncoding)
        message += QStringLiteral("\n(as ") + TTextFile::EncodingName(encoding) +
                   QStringLiteral(": the text holds characters that ") +
                   TTextFile::EncodingName(FEncoding) + QStringLiteral(" cannot hold)");
    FFilePath = path;
    FEncoding = encoding;
    // The saved text counts as unchanged, so closing no longer asks about it.
    FSql->setModified(false);
    TSqlMruList().Add(path);
    Messages().Show(message);
    return true;
}
