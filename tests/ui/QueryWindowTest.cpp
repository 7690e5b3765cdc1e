// The query window on a SQLite file: a select with leading blanks and capitals in the grid,
// a selection run alone, a failing statement in red with the statements before it kept,
// DEFINE variables and macros, the copy formats, long values in the text viewer (a large
// one read whole only there), the font, SQL files saved in the encoding they were loaded
// in, the keys a user presses, a changed text asked about before it is lost, a script's
// progress while closing, Logoff and Exit ask, and Stop of a long statement.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>

#include "app/UTavrine2.h"
#include "base/UAnsiEncoding.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/common/UCodeEditor.h"
#include "ui/common/UTextViewerForm.h"
#include "ui/mainwindow/UMDIPager.h"
#include "ui/mainwindow/UMainForm.h"
#include "ui/query/UPanDBGrid.h"
#include "ui/query/UQueryResultModel.h"
#include "ui/query/USqlForm.h"
#include "ui/query/USqlMruList.h"

namespace {

// Types the file's name into the file dialog, in its folder, and accepts it.
void AnswerFile(QDialog* dialog, const QString& path) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    ASSERT_TRUE(files);
    files->setDirectory(QFileInfo(path).absolutePath());
    Find<QLineEdit>(files, QStringLiteral("fileNameEdit"))->setText(QFileInfo(path).fileName());
    static_cast<QDialog*>(files)->accept();
}

class QueryWindowTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        Database = Files.File(QStringLiteral("shop.db"));
        std::unique_ptr<TUniConnection> connection(
            TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
        connection->Database = Database;
        connection->Connect();
        connection->ExecSQL(
            QStringLiteral("create table orders (id integer primary key, item text, data blob, "
                           "note clob)"));
        connection->ExecSQL(
            QStringLiteral("insert into orders values (1, 'tea', x'CAFE', null), "
                           "(2, 'rice', null, null), (3, 'salt', null, 'fine\nsea')"));
        App();
    }

    void ShowAndLogon(TMainForm& form) {
        TModalAnswers answers;
        AnswerLogon(answers, QStringLiteral("Sqlite"), {{QStringLiteral("edtDatabase"), Database}});
        answers.ThenReject(QStringLiteral("StartTaskDlg"));
        form.show();
        ASSERT_TRUE(answers.WaitUntilAnswered());
        QTest::qWait(50);
    }

    // A new query window with the text; run when asked.
    TSqlForm* Query(TMainForm& form, const QString& sql, bool run = true) {
        Find<QAction>(&form, QStringLiteral("actSqlQuery"))->trigger();
        auto* query = qobject_cast<TSqlForm*>(form.ChildArea()->activeSubWindow()->widget());
        if (!query) return nullptr;
        query->SetSqlText(sql);
        if (run) Run(query);
        return query;
    }
    // Run, and the end of the run waited for.
    static void Run(TSqlForm* query) {
        Find<QAction>(query, QStringLiteral("actRun"))->trigger();
        query->WaitForRun();
    }

    qint64 Count(const QString& table, const QString& where = QString()) {
        std::unique_ptr<TUniConnection> connection(
            TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
        connection->Database = Database;
        connection->Connect();
        TUniQuery q(connection.get());
        q.SetSQL(QStringLiteral("select count(*) from ") + table + where);
        q.Open();
        return q.Fields(0)->AsLargeInt();
    }

    // The memo's lines in red.
    static QStringList RedLines(TSqlForm* query) {
        QStringList lines;
        auto* memo = Find<QPlainTextEdit>(query, QStringLiteral("memMessage"));
        for (QTextBlock b = memo->document()->firstBlock(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().foreground().color() == QColor(0xc0, 0, 0))
                    lines << it.fragment().text();
        return lines;
    }

    TTestDir Files;
    QString Database;
};

TEST_F(QueryWindowTest, ASelectFillsTheGridAndASelectionRunsAlone) {
    TMainForm form;
    ShowAndLogon(form);
    EXPECT_EQ(form.Pager()->Captions(), QStringList());
    TSqlForm* query = Query(form, QStringLiteral("  \n\t SELECT ID, ITEM FROM ORDERS ORDER BY ID"));
    ASSERT_TRUE(query);
    EXPECT_EQ(form.Pager()->Captions(), QStringList{" Query"});
    ASSERT_TRUE(query->Result());
    EXPECT_TRUE(query->GridShown());
    EXPECT_EQ(query->Result()->rowCount(), 3);
    EXPECT_EQ(query->Result()->CellText(1, 1), QStringLiteral("rice"));
    EXPECT_TRUE(query->StatusText().startsWith(QStringLiteral("3 record(s)  ")));
    EXPECT_TRUE(query->StatusText().endsWith(QStringLiteral(" second(s)")));
    form.resize(900, 600);
    QTest::qWait(20);
    SaveWindowPicture(&form, QStringLiteral("query-window-sqlite"));

    // Of three statements the selected one runs, alone.
    const QString script = QStringLiteral(
        "delete from orders;\ninsert into orders (id, item) values (9, 'oil');\nselect 1;");
    query->SetSqlText(script);
    query->Editor()->setSelection(1, 0, 1, 47);
    ASSERT_EQ(query->Editor()->selectedText(),
              QStringLiteral("insert into orders (id, item) values (9, 'oil')"));
    Run(query);
    EXPECT_FALSE(query->GridShown());
    EXPECT_TRUE(query->MessageText().startsWith(QStringLiteral("1 Affected\n")))
        << query->MessageText().toStdString();
    EXPECT_EQ(Count(QStringLiteral("orders")), 4);
    EXPECT_EQ(query->SqlText(), script);  // the editor keeps its text
}

// The second statement fails: its error in red, the first statement's rows in the table,
// the third never runs.
TEST_F(QueryWindowTest, AFailingStatementIsShownInRedAndTheOnesBeforeItStay) {
    TMainForm form;
    ShowAndLogon(form);
    TSqlForm* query =
        Query(form, QStringLiteral("insert into orders (id, item) values (4, 'soy');\n"
                                   "insert into nowhere values (1);\n"
                                   "insert into orders (id, item) values (5, 'oil')"));
    ASSERT_TRUE(query);
    EXPECT_FALSE(query->GridShown());
    const QStringList lines = query->MessageText().split(u'\n');
    ASSERT_GE(lines.size(), 4) << query->MessageText().toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("no such table: nowhere")))
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("1 Affected"));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" seconds. ")));
    EXPECT_EQ(RedLines(query), QStringList{lines[0]});
    EXPECT_EQ(Count(QStringLiteral("orders"), QStringLiteral(" where id = 4")), 1);
    EXPECT_EQ(Count(QStringLiteral("orders"), QStringLiteral(" where id = 5")), 0);
}

// "DEFINE tab = orders" and "&&tab": the rows of orders, and no DEFINE reaches the
// database (it would be a syntax error glued to the select); a macro left is asked.
TEST_F(QueryWindowTest, DefineVariablesAndAskedMacros) {
    TMainForm form;
    ShowAndLogon(form);
    Messages->TextAnswers = {QStringLiteral("2")};
    TSqlForm* query = Query(
        form, QStringLiteral("DEFINE tab = orders\nselect item from &&tab where id >= &&low"));
    ASSERT_TRUE(query);
    ASSERT_EQ(Messages->Entries.size(), 1);
    EXPECT_EQ(Messages->Entries[0].Kind, "text");
    EXPECT_EQ(Messages->Entries[0].Caption, "Set Value");
    EXPECT_EQ(Messages->Entries[0].Text, "Enter value for \"low\"");
    ASSERT_TRUE(query->Result()) << query->MessageText().toStdString();
    EXPECT_EQ(query->Result()->rowCount(), 2);
    EXPECT_EQ(query->Result()->CellText(0, 0), QStringLiteral("rice"));
    EXPECT_TRUE(query->SqlText().startsWith(QStringLiteral("DEFINE tab = orders\n")));
}

// Copy in each mode, as the mode was entered: a column title, a row number, a cell, the
// corner. Long values open in the text viewer; the grid's font is chosen in a dialog.
TEST_F(QueryWindowTest, CopyFormatsTextViewerAndFont) {
    TMainForm form;
    ShowAndLogon(form);
    TSqlForm* query =
        Query(form, QStringLiteral("select id, item, data, note from orders order by id"));
    ASSERT_TRUE(query && query->Result());
    TPanDBGrid* grid = query->Grid();
    QClipboard* clipboard = QApplication::clipboard();

    Q_EMIT grid->horizontalHeader()->sectionPressed(1);
    grid->Copy();
    EXPECT_EQ(clipboard->text(), QStringLiteral("item\r\ntea\r\nrice\r\nsalt\r\n"));

    grid->setCurrentIndex(query->Result()->index(1, 0));
    Q_EMIT grid->verticalHeader()->sectionPressed(1);
    grid->Copy();
    EXPECT_EQ(clipboard->text(), QStringLiteral("2\trice\t\t"));

    const QModelIndex cell = query->Result()->index(0, 2);
    grid->setCurrentIndex(cell);
    Q_EMIT grid->pressed(cell);
    grid->Copy();
    EXPECT_EQ(clipboard->text(), QStringLiteral("CAFE"));

    grid->selectAll();
    grid->Copy();
    EXPECT_EQ(clipboard->text(), QStringLiteral("id\titem\tdata\tnote\r\n1\ttea\tCAFE\t\r\n"
                                                "2\trice\t\t\r\n3\tsalt\t\tfine\nsea\r\n"));

    // A memo cell shows its whole text, a byte cell its hexadecimal digits.
    QStringList viewed;
    TModalAnswers answers;
    for (int i = 0; i < 2; ++i)
        answers.Then(QStringLiteral("TextViewerForm"), [&](QDialog* dialog) {
            viewed << qobject_cast<TTextViewerForm*>(dialog)->Text();
            dialog->reject();
        });
    answers.Then(QStringLiteral("dlgFont"), [](QDialog* dialog) {
        auto* fonts = qobject_cast<QFontDialog*>(dialog);
        QFont font = fonts->currentFont();
        font.setPointSize(17);
        fonts->setCurrentFont(font);
        fonts->accept();
    });
    grid->ViewCell(query->Result()->index(2, 3));
    grid->ViewCell(query->Result()->index(1, 3));  // null: nothing to see
    grid->ViewCell(query->Result()->index(0, 1));  // a short text: no viewer
    grid->ViewCell(query->Result()->index(0, 2));
    Find<QAction>(grid, QStringLiteral("actGridFont"))->trigger();
    ASSERT_TRUE(answers.WaitUntilAnswered());
    EXPECT_EQ(viewed, QStringList({"fine\nsea", "CAFE"}));
    EXPECT_EQ(grid->font().pointSize(), 17);
    EXPECT_FALSE(Find<QAction>(grid, QStringLiteral("actGridPaste"))->isEnabled());

    // An empty result copies nothing.
    clipboard->setText(QStringLiteral("kept"));
    query->SetSqlText(QStringLiteral("select * from orders where id < 0"));
    Run(query);
    query->Grid()->selectAll();
    query->Grid()->Copy();
    EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));
}

// A file is saved in the encoding it was loaded in (an ANSI file stays ANSI); a new text
// is UTF-8; an empty editor shows no dialog. Both paths go to the recent SQL files.
TEST_F(QueryWindowTest, SqlFilesAreSavedInTheirEncoding) {
    TAnsiEncoding::SetSystemCodePage(1252);
    TMainForm form;
    ShowAndLogon(form);
    const QByteArray ansi = "select 'caf\xe9' as x\r\n";
    const QString loaded = Files.Write(QStringLiteral("ansi.sql"), ansi);
    const QString saved = Files.File(QStringLiteral("saved.sql"));
    const QString fresh = Files.File(QStringLiteral("fresh.sql"));
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("dlgOpenSqlFile"),
                     [&](QDialog* dialog) { AnswerFile(dialog, loaded); });
        Find<QAction>(&form, QStringLiteral("actOpenSqlFile"))->trigger();
        ASSERT_TRUE(answers.WaitUntilAnswered());
    }
    EXPECT_EQ(form.Pager()->Captions(), QStringList{" ansi.sql"});
    auto* query = qobject_cast<TSqlForm*>(form.ChildArea()->activeSubWindow()->widget());
    ASSERT_TRUE(query);
    EXPECT_EQ(query->SqlText(), QString::fromUtf8("select 'café' as x\r\n"));
    query->Editor()->append(QStringLiteral("-- \u00fc\r\n"));
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("dlgSaveSql"),
                     [&](QDialog* dialog) { AnswerFile(dialog, saved); });
        Find<QAction>(query, QStringLiteral("actSave"))->trigger();
        ASSERT_TRUE(answers.WaitUntilAnswered());
    }
    EXPECT_EQ(ReadFileBytes(saved), QByteArray("select 'caf\xe9' as x\r\n-- \xfc\r\n"));
    EXPECT_EQ(Messages->Last(), QStringLiteral("Sql File \"") + saved + QStringLiteral("\" Saved"));

    Messages->Clear();
    TSqlForm* other = Query(form, QString(), false);
    Find<QAction>(other, QStringLiteral("actSave"))->trigger();  // empty: no dialog
    EXPECT_TRUE(Messages->Entries.isEmpty());
    other->SetSqlText(QStringLiteral("select '\u20ac'"));
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("dlgSaveSql"),
                     [&](QDialog* dialog) { AnswerFile(dialog, fresh); });
        Find<QAction>(other, QStringLiteral("actSave"))->trigger();
        ASSERT_TRUE(answers.WaitUntilAnswered());
    }
    EXPECT_EQ(ReadFileBytes(fresh), QByteArray("select '\xe2\x82\xac'"));
    EXPECT_EQ(TSqlMruList().Items(), QStringList({fresh, saved, loaded}));
}

// While a script runs on the window's thread of work, closing its tab, Logoff and Exit ask
// first ("No" keeps everything) and Run is refused; the script ends with its progress lines
// and "2000 Affected". Then Stop ends a long statement within seconds, and the next runs.
TEST_F(QueryWindowTest, WhileAScriptRunsClosingAsksAndStopEndsALongStatement) {
    TMainForm form;
    ShowAndLogon(form);
    // Not every statement to the disk: the window runs the pragma as any other text.
    TSqlForm* query = Query(form, QStringLiteral("pragma synchronous = off"));
    ASSERT_TRUE(query);
    QString script = QStringLiteral("create table n (v integer);\n");
    for (int i = 1; i <= 2000; ++i) script += QStringLiteral("insert into n values (%1);\n").arg(i);
    query->SetSqlText(script);

    QStringList progress;
    auto* memo = Find<QPlainTextEdit>(query, QStringLiteral("memMessage"));
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [&] {
        const QString first = memo->document()->firstBlock().text();
        if (first.startsWith(QStringLiteral("Executing... ")) && !progress.contains(first))
            progress << first;
    });
    Find<QAction>(query, QStringLiteral("actRun"))->trigger();
    ASSERT_TRUE(query->IsRunning());
    EXPECT_TRUE(Find<QAction>(query, QStringLiteral("actStop"))->isEnabled());
    EXPECT_FALSE(Find<QAction>(query, QStringLiteral("actRun"))->isEnabled());
    Messages->Answers = {false, false, false};
    form.ChildArea()->activeSubWindow()->close();
    Find<QAction>(&form, QStringLiteral("actLogoff"))->trigger();
    form.close();
    Find<QAction>(query, QStringLiteral("actRun"))->trigger();  // refused: one run at a time
    query->WaitForRun();
    EXPECT_EQ(progress, QStringList({"Executing... 1000 Affected", "Executing... 2000 Affected"}));
    EXPECT_TRUE(query->MessageText().startsWith(QStringLiteral("2000 Affected\n")))
        << query->MessageText().toStdString();
    EXPECT_EQ(Messages->Texts(),
              QStringList({"The query is still running. Stop it and close the window?",
                           "The query is still running. Stop it and log off?",
                           "The query is still running. Stop it and exit?"}));
    EXPECT_EQ(form.Pager()->Count(), 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(App()->DestDBObjectFactory()->GetConnection()->Connected());
    EXPECT_EQ(Count(QStringLiteral("n")), 2000);
    EXPECT_FALSE(Find<QAction>(query, QStringLiteral("actStop"))->isEnabled());

    // A statement of many seconds: Stop interrupts it; the next statement runs.
    query->SetSqlText(QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 "
                                     "from c where x < 300000000) select count(*) from c"));
    Find<QAction>(query, QStringLiteral("actRun"))->trigger();
    QTest::qWait(300);
    ASSERT_TRUE(query->IsRunning());
    QElapsedTimer clock;
    clock.start();
    Find<QAction>(query, QStringLiteral("actStop"))->trigger();
    query->WaitForRun();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(query->MessageText().startsWith(QStringLiteral("Stopped\n")))
        << query->MessageText().toStdString();
    EXPECT_TRUE(RedLines(query).isEmpty()) << RedLines(query).join(" / ").toStdString();
    query->SetSqlText(QStringLiteral("select count(*) from n"));
    Run(query);
    ASSERT_TRUE(query->Result()) << query->MessageText().toStdString();
    EXPECT_EQ(query->Result()->CellText(0, 0), QStringLiteral("2000"));
}

// The keys as a user presses them, on the active window: Ctrl+A and typing replace the
// text, F8 runs the new text; a click on a cell and Ctrl+C put the cell on the clipboard;
// Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+Z act on the editor; a failing select says only its error.
TEST_F(QueryWindowTest, KeysSelectTypeRunAndCopy) {
    TMainForm form;
    ShowAndLogon(form);
    TSqlForm* query = Query(form, QStringLiteral("select item from orders order by id"));
    ASSERT_TRUE(query && query->Result());
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    query->Editor()->setFocus();
    QTRY_VERIFY(QApplication::focusWidget());
    auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    };
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("select 6 * 7 as answer"));
    EXPECT_EQ(query->SqlText(), QStringLiteral("select 6 * 7 as answer"));
    press(Qt::Key_F8);
    query->WaitForRun();
    ASSERT_TRUE(query->Result()) << query->MessageText().toStdString();
    EXPECT_EQ(query->Result()->ColumnLabel(0), QStringLiteral("answer"));
    EXPECT_EQ(query->Result()->CellText(0, 0), QStringLiteral("42"));

    // Ctrl+C in the editor: its selection.
    QClipboard* clipboard = QApplication::clipboard();
    query->Editor()->setFocus();
    query->Editor()->setSelection(0, 0, 0, 6);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("select"));
    // Ctrl+X, Ctrl+V and Ctrl+Z there: cut, pasted back, the paste undone.
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(query->SqlText(), QStringLiteral(" 6 * 7 as answer"));
    clipboard->setText(QStringLiteral("values"));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(query->SqlText(), QStringLiteral("values 6 * 7 as answer"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(query->SqlText(), QStringLiteral(" 6 * 7 as answer"));

    // Ctrl+C in the grid: the cell clicked.
    TPanDBGrid* grid = query->Grid();
    const QModelIndex cell = query->Result()->index(0, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    EXPECT_EQ(QApplication::focusWidget(), grid);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("42"));
    // Ctrl+A there takes the whole grid, with its header line.
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("answer\r\n42\r\n"));

    // A select that fails: its error and nothing else.
    query->SetSqlText(QStringLiteral("select item from nowhere"));
    Run(query);
    EXPECT_FALSE(query->GridShown());
    EXPECT_TRUE(query->MessageText().contains(QStringLiteral("no such table: nowhere")))
        << query->MessageText().toStdString();
    EXPECT_FALSE(query->MessageText().contains(QStringLiteral("Affected")))
        << query->MessageText().toStdString();
    EXPECT_TRUE(Messages->Entries.isEmpty()) << Messages->Texts().join(" / ").toStdString();
}

// A changed text is asked about before it is lost: closing its tab (Cancel keeps it, No
// lets it go), Open in its window, Logoff and Exit. A text set or loaded unchanged is not.
TEST_F(QueryWindowTest, AChangedTextIsAskedAboutBeforeItIsLost) {
    TMainForm form;
    ShowAndLogon(form);
    TSqlForm* query = Query(form, QString(), false);
    ASSERT_TRUE(query);
    query->Editor()->setText(QStringLiteral("select 1"));
    const QString question = QStringLiteral("The SQL of \"Query\" has changed. Save it?");
    Messages->ChoiceAnswers = {TMessageService::TAnswer::Cancel};
    form.ChildArea()->activeSubWindow()->close();
    EXPECT_EQ(form.Pager()->Count(), 1);
    // Open asks the same way; Cancel keeps the text and opens nothing.
    Messages->ChoiceAnswers = {TMessageService::TAnswer::Cancel};
    Find<QAction>(query, QStringLiteral("actOpen"))->trigger();
    EXPECT_EQ(query->SqlText(), QStringLiteral("select 1"));
    // Logoff and Exit ask before they close the window.
    Messages->ChoiceAnswers = {TMessageService::TAnswer::Cancel, TMessageService::TAnswer::Cancel};
    Find<QAction>(&form, QStringLiteral("actLogoff"))->trigger();
    EXPECT_TRUE(App()->DestDBObjectFactory()->GetConnection()->Connected());
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Messages->Texts(), QStringList(4, question));
    // No: the window goes without its text.
    Messages->Clear();
    Messages->ChoiceAnswers = {TMessageService::TAnswer::No};
    form.ChildArea()->activeSubWindow()->close();
    QTRY_COMPARE(form.Pager()->Count(), 0);
    EXPECT_EQ(Messages->Texts(), QStringList{question});
    // A statement set by the program (View Table Data) counts as unchanged.
    Messages->Clear();
    TSqlForm* data = Query(form, QStringLiteral("select * from orders"));
    ASSERT_TRUE(data);
    form.ChildArea()->activeSubWindow()->close();
    QTRY_COMPARE(form.Pager()->Count(), 0);
    EXPECT_TRUE(Messages->Entries.isEmpty()) << Messages->Texts().join(" / ").toStdString();
}

// A large value is read in the grid only up to the limit; the viewer reads it whole. A
// table created in the window shows in the object tree.
TEST_F(QueryWindowTest, ALargeValueIsReadWholeOnlyForTheViewerAndNewTablesShowInTheTree) {
    TMainForm form;
    ShowAndLogon(form);
    const int length = 3 * TQueryResultModel::LobDisplayLimit + 17;
    TSqlForm* query = Query(
        form, QStringLiteral("create table big (id integer, body clob);\n"
                             "insert into big values (1, 'a'), (2, substr(replace(hex(zeroblob(%1)), "
                             "'0', 'xy'), 1, %1)), (3, 'c');\n"
                             "select id, body from big order by id")
                  .arg(length));
    ASSERT_TRUE(query && query->Result()) << query->MessageText().toStdString();
    TQueryResultModel* result = query->Result();
    ASSERT_EQ(result->rowCount(), 3);
    EXPECT_TRUE(result->IsCut(1, 1));
    EXPECT_FALSE(result->IsCut(0, 1));
    EXPECT_EQ(result->CellText(1, 1).size(), TQueryResultModel::LobDisplayLimit);
    EXPECT_LT(result->HeldCharacters(), length);
    QString viewed;
    TModalAnswers answers;
    answers.Then(QStringLiteral("TextViewerForm"), [&](QDialog* dialog) {
        viewed = qobject_cast<TTextViewerForm*>(dialog)->Text();
        dialog->reject();
    });
    query->Grid()->ViewCell(result->index(1, 1));
    ASSERT_TRUE(answers.WaitUntilAnswered());
    EXPECT_EQ(viewed.size(), length);
    EXPECT_TRUE(viewed.startsWith(QStringLiteral("xyxy")));

    // "big" was created by the run: the tree lists it without a Refresh.
    QStringList tables;
    QTreeWidget* tree = Find<QTreeWidget>(&form, QStringLiteral("tvDatabase"));
    QTRY_VERIFY([&] {
        tables.clear();
        QTreeWidgetItem* root = tree->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            for (int j = 0; j < root->child(i)->childCount(); ++j)
                tables << root->child(i)->child(j)->text(0);
        return tables.contains(QStringLiteral("big"));
    }());
}

}  // namespace
