// The query window against the PostgreSQL test server: with the DB2 kind (pointed at the
// server) a select with leading blanks and capitals, a selection run alone, a script of
// 2,000 inserts with its progress lines, a failing second statement, DEFINE variables and
// an asked macro; with the PostgreSQL kind a result of 1,000,000 rows that opens at once
// and is read from the server as the grid scrolls.
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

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
        return query;
    }
    void Run(TSqlForm* query, const QString& sql) {
        query->SetSqlText(sql);
        Find<QAction>(query, QStringLiteral("actRun"))->trigger();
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
}

}  // namespace
