// The small viewers on a SQLite file: a file highlighted by its extension, the rows of a
// statement with their count, and the modal query window that runs at once.
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "app/UTavrine2.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniConnection.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/common/UCodeEditor.h"
#include "ui/common/UFileViewerForm.h"
#include "ui/query/UQueryResultModel.h"
#include "ui/query/USqlForm.h"
#include "ui/query/UViewDataForm.h"

namespace {

class ViewersTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        Factory.reset(new TDBObjectFactory(QStringLiteral("Sqlite")));
        TUniConnection* connection = Factory->GetConnection();
        connection->Database = Files.File(QStringLiteral("shop.db"));
        connection->Connect();
        connection->ExecSQL(QStringLiteral("create table orders (id integer, item text)"));
        connection->ExecSQL(
            QStringLiteral("insert into orders values (1, 'tea'), (2, 'rice'), (3, 'salt')"));
    }

    TTestDir Files;
    std::unique_ptr<TDBObjectFactory> Factory;
};

TEST_F(ViewersTest, TheFileViewerHighlightsByExtension) {
    const struct {
        const char* Name;
        THighlight Highlight;
    } cases[] = {{"a.sql", THighlight::Sql},  {"b.INI", THighlight::Ini},
                 {"c.sh", THighlight::Shell}, {"d.bat", THighlight::Batch},
                 {"e.xml", THighlight::Xml},  {"f.Json", THighlight::Json},
                 {"g.txt", THighlight::None}, {"noextension", THighlight::None}};
    TFileViewerForm viewer;
    for (const auto& c : cases) {
        const QString path = Files.Write(QLatin1String(c.Name), "x = 1\r\n");
        viewer.LoadFile(path);
        EXPECT_EQ(viewer.windowTitle(), path);
        EXPECT_EQ(viewer.Editor()->Highlight(), c.Highlight) << c.Name;
        EXPECT_EQ(viewer.Editor()->text(), QStringLiteral("x = 1\r\n"));
        EXPECT_TRUE(viewer.Editor()->isReadOnly());
    }
    EXPECT_THROW(viewer.LoadFile(Files.File(QStringLiteral("missing.sql"))), std::exception);
}

// A file larger than the viewer reads at once shows its first part at once; the rest is
// read part by part as the text is scrolled to its end or "Show More" is pressed, and the
// line under the text tells how much is shown. Its characters come out whole across the
// parts (UTF-8 of two bytes cut between two parts).
TEST_F(ViewersTest, TheFileViewerReadsALargeFileInParts) {
    QByteArray line = "insert into t values (1, 'caf\xc3\xa9');\n";
    QByteArray text;
    while (text.size() < 2 * TFileViewerForm::WholeBytes + 12345) text += line;
    const QString path = Files.Write(QStringLiteral("big.sql"), text);
    TFileViewerForm viewer;
    viewer.resize(800, 500);
    viewer.LoadFile(path);
    EXPECT_EQ(viewer.FileBytes(), text.size());
    EXPECT_EQ(viewer.BytesShown(), TFileViewerForm::PartBytes);
    auto* shown = Find<QLabel>(&viewer, QStringLiteral("lblShown"));
    auto* more = Find<QPushButton>(&viewer, QStringLiteral("btnMore"));
    EXPECT_TRUE(shown->text().startsWith(QStringLiteral("Showing the first 1")))
        << shown->text().toStdString();
    viewer.show();
    SaveWindowPicture(&viewer, QStringLiteral("file-viewer-large"));
    QScrollBar* bar = viewer.Editor()->verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_EQ(viewer.BytesShown(), 2 * TFileViewerForm::PartBytes);
    while (more->isEnabled()) more->click();
    EXPECT_EQ(viewer.BytesShown(), text.size());
    EXPECT_TRUE(shown->text().startsWith(QStringLiteral("Showing the whole file")));
    EXPECT_EQ(viewer.Editor()->text(), QString::fromUtf8(text));
    // A small file has no such line.
    viewer.LoadFile(Files.Write(QStringLiteral("small.sql"), "select 1\n"));
    EXPECT_FALSE(shown->isVisible());
    EXPECT_FALSE(more->isVisible());
}

TEST_F(ViewersTest, ViewDataShowsTheRowsAndTheirCount) {
    TViewDataForm form;
    form.Open(Factory.get(), QStringLiteral("select * from orders order by id"));
    EXPECT_EQ(form.CountText(), QStringLiteral("3 Records"));
    ASSERT_TRUE(form.Result());
    EXPECT_EQ(form.Result()->rowCount(), 3);
    EXPECT_EQ(form.Result()->CellText(2, 1), QStringLiteral("salt"));
    EXPECT_THROW(form.Open(Factory.get(), QStringLiteral("select * from nowhere")), std::exception);
    EXPECT_EQ(form.CountText(), QString());

    // The modal query window runs its statement at once.
    int rows = -1;
    TModalAnswers answers;
    answers.Then(QStringLiteral("SqlFormDlg"), [&](QDialog* dialog) {
        auto* query = Find<TSqlForm>(dialog, QStringLiteral("SqlForm"));
        QTRY_VERIFY_WITH_TIMEOUT(query->Result() && !query->IsRunning(), 10000);
        rows = query->Result() ? query->Result()->rowCount() : -1;
        SaveWindowPicture(dialog, QStringLiteral("query-window-modal"));
        dialog->reject();
    });
    TSqlForm::ShowModal(Factory.get(), QStringLiteral("select * from orders"));
    ASSERT_TRUE(answers.WaitUntilAnswered());
    EXPECT_EQ(rows, 3);
}

}  // namespace

// Typing past the right edge scrolls the editor sideways; back at the start of a line the
// view is unscrolled again, so that no line loses its first characters.
TEST_F(ViewersTest, TheEditorShowsTheStartOfTheLinesAfterALongOne) {
    TCodeEditor editor;
    editor.resize(320, 160);
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.setFocus();
    QTest::keyClicks(&editor, QStringLiteral("select id, item, item as again, item as more "
                                             "from orders where id > 1"));
    EXPECT_GT(editor.SendScintilla(QsciScintilla::SCI_GETXOFFSET), 0);
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, QStringLiteral("select 1"));
    EXPECT_EQ(editor.SendScintilla(QsciScintilla::SCI_GETXOFFSET), 0);
    // An edit at the end of the long line, then Home on the short one.
    QTest::keyClick(&editor, Qt::Key_Up);
    QTest::keyClick(&editor, Qt::Key_End);
    QTest::keyClicks(&editor, QStringLiteral(" and id < 9"));
    EXPECT_GT(editor.SendScintilla(QsciScintilla::SCI_GETXOFFSET), 0);
    QTest::keyClick(&editor, Qt::Key_Down);
    QTest::keyClick(&editor, Qt::Key_Home);
    EXPECT_EQ(editor.SendScintilla(QsciScintilla::SCI_GETXOFFSET), 0);
    // A new text while the view is scrolled (the query window's Clear, a statement set).
    QTest::keyClick(&editor, Qt::Key_Up);
    QTest::keyClick(&editor, Qt::Key_End);
    ASSERT_GT(editor.SendScintilla(QsciScintilla::SCI_GETXOFFSET), 0);
    editor.setText(QStringLiteral("select * from orders"));
    EXPECT_EQ(editor.SendScintilla(QsciScintilla::SCI_GETXOFFSET), 0);
    editor.setText(QString());
    QTest::keyClicks(&editor, QStringLiteral("select 2"));
    EXPECT_EQ(editor.SendScintilla(QsciScintilla::SCI_GETXOFFSET), 0);
    SaveWindowPicture(&editor, QStringLiteral("sql-editor-after-long-line"));
}
