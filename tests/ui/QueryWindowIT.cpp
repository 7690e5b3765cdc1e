// The query window against the PostgreSQL test server: with the DB2 kind (pointed at the
// server) a select with leading blanks and capitals, a selection run alone, a script of
// 2,000 inserts with its progress lines, a failing second statement, DEFINE variables and
// an asked macro, procedure and function bodies with inner ";" run whole, a statement of
// many seconds stopped while the window answers; with the PostgreSQL kind a result of
// 1,000,000 rows that opens at once, is read from the server as the grid scrolls, and
// whose Last can be stopped.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>

#include "tests/common/TestSupport.h"
#include "tests/ui/ServerUiSupport.h"
#include "ui/common/UCodeEditor.h"
#include "ui/mainwindow/UMainForm.h"
#include "ui/query/UPanDBGrid.h"
#include "ui/query/UQueryResultModel.h"
#include "ui/query/USqlForm.h"

namespace {

// The resident memory of this process, in KiB.
qint64 ResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

class QueryWindowIT : public TServerUiTest {
protected:
    TSqlForm* Query(TMainForm& form, const QString& sql) {
        Find<QAction>(&form, QStringLiteral("actSqlQuery"))->trigger();
        auto* query = qobject_cast<TSqlForm*>(form.ChildArea()->activeSubWindow()->widget());
        if (!query) return nullptr;
        query->SetSqlText(sql);
        Find<QAction>(query, QStringLiteral("actRun"))->trigger();
        query->WaitForRun();
        return query;
    }
    void Run(TSqlForm* query, const QString& sql) {
        query->SetSqlText(sql);
        Find<QAction>(query, QStringLiteral("actRun"))->trigger();
        query->WaitForRun();
    }
};

TEST_F(QueryWindowIT, QueriesScriptsErrorsAndDefinesOnTheServer) {
    TPgTestServer::Psql(QStringLiteral("create table %1.orders (id integer primary key, item text);"
                                       "insert into %1.orders values (1, 'tea'), (2, 'rice'), "
                                       "(3, 'salt'); create table %1.n (v integer)")
                            .arg(Schema));
    TMainForm form;
    Logon(form);
    TSqlForm* query =
        Query(form, QStringLiteral("   SELECT ID, ITEM\n  FROM %1.ORDERS ORDER BY ID").arg(Schema));
    ASSERT_TRUE(query && query->Result()) << query->MessageText().toStdString();
    EXPECT_EQ(query->Result()->rowCount(), 3);
    EXPECT_EQ(query->Result()->CellText(2, 1), QStringLiteral("salt"));
    EXPECT_TRUE(query->StatusText().startsWith(QStringLiteral("3 record(s)  ")));
    form.resize(1000, 640);
    QTest::qWait(20);
    SaveWindowPicture(&form, QStringLiteral("query-window-server"));

    // The selected statement alone.
    query->SetSqlText(QStringLiteral("delete from %1.orders;\nupdate %1.orders set item = 'tee' "
                                     "where id = 1;\ndelete from %1.orders")
                          .arg(Schema));
    query->Editor()->setSelection(1, 0, 1, query->Editor()->text(1).size() - 2);
    Find<QAction>(query, QStringLiteral("actRun"))->trigger();
    query->WaitForRun();
    EXPECT_TRUE(query->MessageText().startsWith(QStringLiteral("1 Affected\n")))
        << query->MessageText().toStdString();
    EXPECT_EQ(PsqlLines(QStringLiteral("select item from %1.orders order by id").arg(Schema)),
              QStringList({"tee", "rice", "salt"}));

    // 2,000 single-row inserts: progress at 1,000 and 2,000, then "2000 Affected".
    QString script;
    for (int i = 1; i <= 2000; ++i)
        script += QStringLiteral("insert into %1.n values (%2);\n").arg(Schema).arg(i);
    QStringList progress;
    auto* memo = Find<QPlainTextEdit>(query, QStringLiteral("memMessage"));
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [&] {
        const QString first = memo->document()->firstBlock().text();
        if (first.startsWith(QStringLiteral("Executing... ")) && !progress.contains(first))
            progress << first;
    });
    Run(query, script);
    EXPECT_EQ(progress, QStringList({"Executing... 1000 Affected", "Executing... 2000 Affected"}));
    const QStringList lines = query->MessageText().split(u'\n');
    ASSERT_EQ(lines.size(), 2) << query->MessageText().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("2000 Affected"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" seconds. ")));
    EXPECT_EQ(PsqlLines(QStringLiteral("select count(*) from %1.n").arg(Schema)),
              QStringList{"2000"});

    // The second statement fails: its error in red, the first one's rows in the table.
    Run(query, QStringLiteral("insert into %1.orders values (4, 'soy');\n"
                              "insert into %1.orders values (1, 'again');\n"
                              "insert into %1.orders values (5, 'oil')")
                   .arg(Schema));
    EXPECT_TRUE(query->MessageText().contains(QStringLiteral("duplicate key")))
        << query->MessageText().toStdString();
    QTextBlock first = memo->document()->firstBlock();
    ASSERT_TRUE(first.begin() != first.end());
    EXPECT_EQ(first.begin().fragment().charFormat().foreground().color(), QColor(0xc0, 0, 0));
    EXPECT_EQ(PsqlLines(QStringLiteral("select id from %1.orders order by id").arg(Schema)),
              QStringList({"1", "2", "3", "4"}));

    // DEFINE: the rows of orders (a DEFINE sent along would be a syntax error); an
    // undefined macro is asked.
    Messages->TextAnswers = {QStringLiteral("3")};
    Run(query, QStringLiteral("DEFINE tab = %1.orders\nselect * from &&tab where id < &&top "
                              "order by id")
                   .arg(Schema));
    ASSERT_TRUE(query->Result()) << query->MessageText().toStdString();
    EXPECT_EQ(query->Result()->rowCount(), 2);
    EXPECT_EQ(Messages->Texts(), QStringList{"Enter value for \"top\""});
}

// 1,000,000 rows through the PostgreSQL kind (its connection reads results through a
// server cursor): the grid opens with its first rows only, and reads more as it scrolls;
// the memory stays within what was read.
TEST_F(QueryWindowIT, AMillionRowsOpenAtOnceAndAreReadAsTheGridScrolls) {
    TMainForm form;
    Logon(form, QStringLiteral("Postgres"));
    form.resize(1000, 640);
    const qint64 before = ResidentKiB();
    QElapsedTimer clock;
    clock.start();
    TSqlForm* query = Query(
        form,
        QStringLiteral("select g as id, md5(g::text) as hash from generate_series(1, 1000000) g"));
    const qint64 openMs = clock.elapsed();
    ASSERT_TRUE(query && query->Result()) << query->MessageText().toStdString();
    const qint64 opened = ResidentKiB();
    EXPECT_TRUE(query->StatusText().startsWith(QStringLiteral("1000000 record(s)  ")))
        << query->StatusText().toStdString();
    EXPECT_LE(query->Result()->rowCount(), 2 * TQueryResultModel::FetchStep);
    EXPECT_FALSE(query->Result()->AllFetched());

    // Fifty times to the bottom of the grid: each reads one more portion.
    QScrollBar* bar = query->Grid()->verticalScrollBar();
    for (int i = 0; i < 50; ++i) {
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        query->WaitForRun();
    }
    const int rows = query->Result()->rowCount();
    const qint64 scrolled = ResidentKiB();
    EXPECT_GT(rows, 10 * TQueryResultModel::FetchStep);
    EXPECT_LT(rows, 100 * TQueryResultModel::FetchStep);
    EXPECT_EQ(query->Result()->CellText(rows - 1, 0), QString::number(rows));
    // The whole result held by the driver would be some 100 MB.
    EXPECT_LT(opened - before, 40 * 1024);
    EXPECT_LT(scrolled - before, 60 * 1024);
    std::printf(
        "[ measured ] 1,000,000 rows: open %lld ms; resident memory +%lld KiB at open, "
        "+%lld KiB after %d rows read (%lld characters held)\n",
        openMs, opened - before, scrolled - before, rows, query->Result()->HeldCharacters());
    SaveWindowPicture(&form, QStringLiteral("query-window-million"));

    // Last reads every row left, with their count in the status line, and Stop ends it.
    Find<QAction>(query, QStringLiteral("actLast"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(query->StatusText().startsWith(QStringLiteral("Reading rows... ")) &&
                                 query->Result()->rowCount() > rows,
                             30000);
    EXPECT_TRUE(Find<QAction>(query, QStringLiteral("actStop"))->isEnabled());
    SaveWindowPicture(&form, QStringLiteral("query-window-reading"));
    Find<QAction>(query, QStringLiteral("actStop"))->trigger();
    query->WaitForRun();
    EXPECT_FALSE(query->Result()->AllFetched());
    EXPECT_TRUE(query->StatusText().endsWith(QStringLiteral("    Reading stopped")))
        << query->StatusText().toStdString();
    EXPECT_EQ(query->Result()->CellText(query->Result()->rowCount() - 1, 0),
              QString::number(query->Result()->rowCount()));
}

// A statement the server works on for half a minute, run with F8: the window answers
// meanwhile (a timer of its thread ticks on time, the tree still refreshes), a click on
// Stop ends it within a second, and the next statement runs.
TEST_F(QueryWindowIT, StopEndsALongStatementAndTheWindowAnswersMeanwhile) {
    TMainForm form;
    Logon(form);
    Find<QAction>(&form, QStringLiteral("actSqlQuery"))->trigger();
    auto* query = qobject_cast<TSqlForm*>(form.ChildArea()->activeSubWindow()->widget());
    ASSERT_TRUE(query);
    query->SetSqlText(QStringLiteral("select pg_sleep(30)"));
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longestGap = 0;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        longestGap = qMax(longestGap, clock.elapsed() - last);
        last = clock.elapsed();
        ++ticks;
    });
    timer.start();
    // F8 in the editor of the active window, as a user runs it.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    query->Editor()->setFocus();
    QTRY_VERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    QTest::qWait(1500);
    ASSERT_TRUE(query->IsRunning());
    EXPECT_GE(ticks, 10);
    EXPECT_LT(longestGap, 1000) << "the window answers while the statement runs";
    // The main window's own connection is free: the tree refreshes meanwhile.
    Find<QAction>(&form, QStringLiteral("actRefresh"))->trigger();
    EXPECT_TRUE(query->IsRunning());
    SaveWindowPicture(&form, QStringLiteral("query-window-running"));
    // A click on the tool bar's Stop.
    QAction* stop = Find<QAction>(query, QStringLiteral("actStop"));
    QWidget* stopButton = Find<QToolBar>(query, QStringLiteral("tbSql"))->widgetForAction(stop);
    ASSERT_TRUE(stopButton && stopButton->isEnabled());
    const qint64 stopped = clock.elapsed();
    QTest::mouseClick(stopButton, Qt::LeftButton);
    query->WaitForRun();
    EXPECT_LT(clock.elapsed() - stopped, 1000) << "cancelled on the server";
    EXPECT_TRUE(query->MessageText().startsWith(QStringLiteral("Stopped\n")))
        << query->MessageText().toStdString();
    EXPECT_FALSE(Find<QAction>(query, QStringLiteral("actStop"))->isEnabled());
    Run(query, QStringLiteral("select 7 as seven"));
    ASSERT_TRUE(query->Result()) << query->MessageText().toStdString();
    EXPECT_EQ(query->Result()->CellText(0, 0), QStringLiteral("7"));
    EXPECT_TRUE(Messages->Entries.isEmpty()) << Messages->Texts().join(" / ").toStdString();
}

// A procedure whose body holds ";" runs as one statement (a BEGIN ATOMIC ... END body, a
// dollar-quoted function body), and so does a block ended by a terminator chosen with
// "--#SET TERMINATOR @"; the statements after them run too.
TEST_F(QueryWindowIT, CompoundBodiesRunAsOneStatement) {
    TPgTestServer::Psql(QStringLiteral("create table %1.n (v integer)").arg(Schema));
    TMainForm form;
    Logon(form);
    TSqlForm* query = Query(
        form, QStringLiteral("create procedure %1.add_two(a integer) language sql\n"
                             "begin atomic\n"
                             "  insert into %1.n values (a);\n"
                             "  insert into %1.n values (a + 1);\n"
                             "end;\n"
                             "create function %1.twice(x integer) returns integer as $$\n"
                             "begin\n  return x * 2;\nend;\n$$ language plpgsql;\n"
                             "call %1.add_two(5);\n"
                             "--#SET TERMINATOR @\n"
                             "insert into %1.n values (%1.twice(50))@\n"
                             "insert into %1.n values (1)@\n"
                             "--#SET TERMINATOR ;\n"
                             "call %1.add_two(20);")
                  .arg(Schema));
    ASSERT_TRUE(query);
    EXPECT_FALSE(query->MessageText().contains(QStringLiteral("ERROR")))
        << query->MessageText().toStdString();
    EXPECT_EQ(PsqlLines(QStringLiteral("select v from %1.n order by v").arg(Schema)),
              QStringList({"1", "5", "6", "20", "21", "100"}));
}

}  // namespace
