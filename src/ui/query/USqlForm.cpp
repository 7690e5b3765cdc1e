#include "ui/query/USqlForm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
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
#include "db/odbc/UUniQuery.h"
#include "ui/common/UCodeEditor.h"
#include "ui/common/UErrorReport.h"
#include "ui/common/UFileChooser.h"
#include "ui/common/UMessageService.h"
#include "ui/common/URunningGuard.h"
#include "ui/query/UPanDBGrid.h"
#include "ui/query/UQueryResultModel.h"
#include "ui/query/USqlMruList.h"

namespace {
const QColor ErrorColor(0xc0, 0, 0);

QString SqlFilter() {
    return QStringLiteral("Sql file (*.sql)");
}

// The wait cursor over a widget for as long as it lives.
struct TWaitCursor {
    explicit TWaitCursor(QWidget* widget) : Widget(widget) { Widget->setCursor(Qt::WaitCursor); }
    ~TWaitCursor() { Widget->unsetCursor(); }
    QWidget* Widget;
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
    connect(findChild<QAction*>(QStringLiteral("actOpen")), &QAction::triggered, this,
            [this] { Guarded([&] { Open(); }); });
    connect(findChild<QAction*>(QStringLiteral("actSave")), &QAction::triggered, this,
            [this] { Guarded([&] { Save(); }); });
    connect(findChild<QAction*>(QStringLiteral("actClear")), &QAction::triggered, this,
            [this] { FSql->clear(); });
    connect(FRun, &QAction::triggered, this, [this] { Guarded([&] { Run(); }); });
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
        connect(action, &QAction::triggered, this, [this, name] {
            if (!FModel || FModel->rowCount() == 0) return;
            const int current = FGrid->currentIndex().isValid() ? FGrid->currentIndex().row() : 0;
            if (name == QLatin1String("actFirst")) MoveTo(0);
            if (name == QLatin1String("actPrior")) MoveTo(current - 1);
            if (name == QLatin1String("actNext")) {
                if (current + 1 >= FModel->rowCount()) FModel->fetchMore(QModelIndex());
                MoveTo(current + 1);
            }
            if (name == QLatin1String("actLast")) {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                FModel->FetchAll();
                QApplication::restoreOverrideCursor();
                MoveTo(FModel->rowCount() - 1);
            }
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
    FResultPanels->setCurrentWidget(FMessage);
    split->addWidget(FSql);
    split->addWidget(FResultPanels);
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
}

TSqlForm::~TSqlForm() {
    // The model's query goes before the view that shows it.
    FGrid->SetResult(nullptr);
}

QAction* TSqlForm::NewAction(const char* name, const QString& caption, const QString& hint,
                             const QIcon& icon) {
    QAction* action = FTools->addAction(icon, caption);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    // The window's own keys, whichever of its widgets has the focus.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    return action;
}

void TSqlForm::SetSqlText(const QString& sql) {
    FSql->setText(sql);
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
    if (!FModel || row < 0 || row >= FModel->rowCount()) return;
    const int column = FGrid->currentIndex().isValid() ? FGrid->currentIndex().column() : 0;
    FGrid->setCurrentIndex(FModel->index(row, column));
    FGrid->scrollTo(FGrid->currentIndex());
}

void TSqlForm::SetFirstMemoLine(const QString& text) {
    QTextCursor cursor(FMessage->document()->firstBlock());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(QPalette().color(QPalette::Text));
    cursor.insertText(text, format);
}

void TSqlForm::RemoveFirstMemoLine() {
    QTextCursor cursor(FMessage->document()->firstBlock());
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
    if (!FMessage->document()->isEmpty()) cursor.insertBlock();
    cursor.insertText(text, format);
}

void TSqlForm::Run() {
    // A run processes window messages as it goes: pressing Run again waits for it.
    if (FRunning) return;
    const TRunningGuard guard;
    FRunning = true;
    FRun->setEnabled(false);
    struct TRunEnd {
        TSqlForm* Form;
        ~TRunEnd() {
            Form->FRunning = false;
            Form->FRun->setEnabled(true);
        }
    } runEnd{this};

    // 1. The last result goes; "Executing..." in the memo.
    FGrid->SetResult(nullptr);
    FModel.reset();
    FStatus->clear();
    FMessage->clear();
    SetFirstMemoLine(QStringLiteral("Executing..."));
    ShowInfo();
    if (!FFactory || !FFactory->GetConnection()) throw Exception(QStringLiteral("Not logged on."));
    // 2. The selection, or the whole text.
    const QString text = FSql->hasSelectedText() ? FSql->selectedText() : FSql->text();
    // 3. The run, with the wait cursor over the editor; progress lines and errors as it goes.
    TDBDictionary* dictionary = FFactory->GetDictionary();
    TSqlRunner runner(FFactory->GetConnection(), dictionary ? dictionary->Helper() : nullptr);
    runner.CountLater = true;  // the first rows show before the rows are counted
    runner.OnProgress = [this](qint64 affected) {
        SetFirstMemoLine(QStringLiteral("Executing... ") + QString::number(affected) +
                         QStringLiteral(" Affected"));
        QCoreApplication::processEvents();
    };
    runner.OnError = [this](const QString& error) {
        AppendMemo(error, true);
        AppendMemo(QString(), true);
    };
    {
        const TWaitCursor wait(FSql->viewport());
        QCoreApplication::processEvents();  // the memo shows "Executing..." first
        runner.Run(text);
    }
    // 4. The progress line goes; a result set in the grid, else the totals in the memo.
    RemoveFirstMemoLine();
    const QString seconds = TSqlRunner::SecondsText(runner.ElapsedMs());
    if (TUniQuery* query = runner.Result()) {
        FModel = std::make_unique<TQueryResultModel>(runner.TakeResult());
        FModel->fetchMore(QModelIndex());
        FGrid->SetResult(FModel.get());
        FGrid->LimitColumnWidths(200);
        ShowGrid();
        auto showStatus = [&] {
            FStatus->setText((runner.RecordCountOn() ? QString::number(runner.RecordCount()) +
                                                           QStringLiteral(" record(s)  ")
                                                     : QString()) +
                             seconds + QStringLiteral(" second(s)"));
        };
        showStatus();
        if (!FModel->FetchError().isEmpty()) {
            AppendMemo(FModel->FetchError(), true);
            ShowInfo();
            return;
        }
        // 5. The rows are counted once the first of them show (the count reads the whole
        //    result on the server).
        if (runner.CountPending()) {
            QCoreApplication::processEvents();
            const TWaitCursor wait(FGrid);
            runner.CountResult(query);
            showStatus();
        }
        return;
    }
    ShowInfo();
    AppendMemo(QString::number(runner.Affected()) + QStringLiteral(" Affected"), false);
    AppendMemo(seconds + QStringLiteral(" seconds. "), false);
}

void TSqlForm::ShowModal(TDBObjectFactory* factory, const QString& sql, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SqlFormDlg"));
    dialog.setWindowTitle(QStringLiteral("Query"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new TSqlForm(&dialog);
    layout->addWidget(form);
    form->SetDBObjectFactory(factory);
    form->SetSqlText(sql);
    dialog.resize(form->fontMetrics().averageCharWidth() * 130, form->fontMetrics().height() * 36);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    // The run starts inside the dialog's own event loop: the window events it lets through
    // (the first rows shown before they are counted) may close the dialog, which then ends.
    QTimer::singleShot(0, form, [form] { Guarded([&] { form->Run(); }); });
    dialog.exec();
}

void TSqlForm::LoadFile(const QString& path) {
    TTextFileEncoding encoding = TTextFileEncoding::Utf8;
    const QString text = TTextFile::Read(path, &encoding);
    FSql->setEolMode(text.contains(QLatin1String("\r\n")) ? QsciScintilla::EolWindows
                                                          : QsciScintilla::EolUnix);
    FSql->setText(text);
    FFilePath = path;
    FEncoding = encoding;
    TSqlMruList().Add(path);
}

void TSqlForm::Open() {
    const QString path =
        ChooseOpenFile(this, QStringLiteral("dlgOpenSql"), QStringLiteral("Open Sql File"),
                       SqlFilter(), QStringLiteral("sql"));
    if (!path.isEmpty()) LoadFile(path);
}

void TSqlForm::Save() {
    if (FSql->text().isEmpty()) return;
    const QString path =
        ChooseSaveFile(this, QStringLiteral("dlgSaveSql"), QStringLiteral("Save Sql"), SqlFilter(),
                       QStringLiteral("sql"));
    if (path.isEmpty()) return;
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
    TSqlMruList().Add(path);
    Messages().Show(message);
}
