// The summary and execution pages running imports into the PostgreSQL test server (the
// DB2 kind pointed at it, as the other integration tests do): the progress, the output and
// the log file, the button states during and after a run, Stop (also inside a statement
// that the server works on for a long time), the window answering while a run goes,
// rejected rows, a connection the server ended, and a folder run with its progress over
// the files.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/UConvertApp.h"
#include "app/ULogonBatchFileCreator.h"
#include "base/ULogger.h"
#include "db/UDBDictionary.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "diagnostics/UExceptionStat.h"
#include "engine/UConvertSessionExecutor.h"
#include "engine/UConvertStatus.h"
#include "engine/UGridDataConverter.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/WizardTestSupport.h"
#include "ui/common/UBackgroundJob.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/wizard/UConvertSessionViewConfiguration.h"
#include "ui/wizard/execution/UConvertDlg.h"
#include "ui/wizard/execution/UConvertSessionExecuteController.h"
#include "ui/wizard/execution/UDryRunDlg.h"
#include "ui/wizard/execution/UProgressConvertOutputer.h"
#include "ui/wizard/execution/USummaryDlg.h"
#include "ui/wizard/frame/UConvertWizardDlg.h"
#include "ui/wizard/frame/UWizardDlg.h"

namespace {

// Counts the ticks of a timer of the window's thread and the longest gap between two while
// it lives: a window that answers ticks on time.
class TTicks {
public:
    TTicks() {
        FClock.start();
        FTimer.setInterval(50);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            const qint64 now = FClock.elapsed();
            FLongestGap = qMax(FLongestGap, now - FLast);
            FLast = now;
            ++FCount;
        });
        FTimer.start();
    }
    int Count() const { return FCount; }
    qint64 LongestGap() const { return FLongestGap; }

private:
    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FLast = 0;
    qint64 FLongestGap = 0;
    int FCount = 0;
};

// The errors logged while it lives are those of an interactive run: they open the
// exception report ("Convert Has Exception.") when the run ends.
class TInteractiveErrorLog {
public:
    TInteractiveErrorLog() {
        FLog.SetLevelError();
        GlobalLog()->AddAppender(&FLog);
        TExceptionStat::SetErrorLog(&FLog);
    }
    ~TInteractiveErrorLog() {
        TExceptionStat::SetErrorLog(nullptr);
        GlobalLog()->RemoveAppender(&FLog);
    }

private:
    TMemoryLogAppender FLog;
};

// Back, Stop, Close, Save Session, View: "1" enabled, "0" disabled.
QString ButtonStates(TConvertDlg* page) {
    QString states;
    for (QPushButton* button : {page->BackButton(), page->StopButton(), page->CloseButton(),
                                page->SaveSessionButton(), page->ViewButton()})
        states += button->isEnabled() ? u'1' : u'0';
    return states;
}

QByteArray NumberedRows(int count, int from = 1) {
    QByteArray text = "id,name,qty\n";
    for (int i = from; i < from + count; ++i)
        text += QByteArray::number(i) + ",item " + QByteArray::number(i) + "," +
                QByteArray::number(i % 7) + "\n";
    return text;
}

class ExecutionIT : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        PointDb2AtTestServer();
        Schema = UniqueName(QStringLiteral("exe"));
        TPgTestServer::Psql(
            QStringLiteral("drop schema if exists %1 cascade; create schema %1;"
                           "create table %1.items (id integer, name text, qty integer)")
                .arg(Schema));
        App();
        TDBObjectFactory* factory = LogonDb2TestServer();
        factory->GetDictionary()->SelectedSchema = Schema;
    }
    void TearDown() override {
        TUiTest::TearDown();
        TPgTestServer::Psql(QStringLiteral("drop schema if exists %1 cascade").arg(Schema));
    }

    QString RowCount() const {
        return TPgTestServer::Psql(QStringLiteral("select count(*) from %1.items").arg(Schema))
            .trimmed();
    }

    // The wizard of one file at its summary page, the table "items" picked (with the load
    // type, when given) and the log file chosen.
    std::unique_ptr<TConvertWizard> AtSummary(const QString& file,
                                              const QString& loadType = QString()) {
        std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
        ChooseFile(Find<TFileNameEdit>(wizard->Pages().front(), "edtDataFile"), file);
        ClickNext(*wizard);
        EXPECT_EQ(wizard->CurrentPage(), wizard->DestPage());
        PickItem(Find<QComboBox>(wizard->DestPage(), "cbbDestTable"), QStringLiteral("items"));
        if (!loadType.isEmpty())
            PickItem(Find<QComboBox>(wizard->DestPage(), "cbbLoadType"), loadType);
        ClickNext(*wizard);
        EXPECT_EQ(wizard->CurrentPage(), static_cast<TWizardDlg*>(wizard->SummaryPage()));
        ChooseFile(Find<TFileNameEdit>(wizard->SummaryPage(), "edtLogFile"), LogFile());
        return wizard;
    }
    QString LogFile() const { return Files.File(QStringLiteral("run.log")); }
    // The summary page's check run, its window saved as a picture (null when none opened).
    static TDryRunDlg* RunCheck(TConvertWizard& wizard, const QString& picture) {
        wizard.SummaryPage()->CheckButton()->click();
        wizard.WaitForRuns();
        TDryRunDlg* check = wizard.CheckDialog();
        if (check) SaveWindowPicture(check, picture);
        return check;
    }
    static QString Output(TConvertWizard& wizard) {
        return Find<QPlainTextEdit>(wizard.ExecutePage(), "memOutput")->toPlainText();
    }
    template <class T>
    static T* OnRun(TConvertWizard& wizard, const char* name) {
        return Find<T>(wizard.ExecutePage(), QLatin1String(name));
    }

    // A trigger that makes every row of "items" take `seconds` on the server, and the one
    // with id `longRow` (once) `longSeconds`.
    void SlowRows(double seconds, int longRow = 0, int longSeconds = 0) const {
        TPgTestServer::Psql(
            QStringLiteral(
                "create sequence %1.once; create function %1.slow() returns trigger as $$ begin "
                "perform pg_sleep(%2); if new.id = %3 and nextval('%1.once') = 1 then perform "
                "pg_sleep(%4); end if; return new; end $$ language plpgsql; create trigger slow "
                "before insert on %1.items for each row execute function %1.slow()")
                .arg(Schema)
                .arg(seconds)
                .arg(longRow)
                .arg(longSeconds));
    }
    TConvertStatus* Status(TConvertWizard& wizard) const {
        return wizard.ViewConfiguration()->ExecuteController()->Executor()->Converter()->Status();
    }

    QString Schema;
    TTestDir Files;
};

// A whole import from the wizard's pages: the bar reaches the total, the output and the
// log file tell the run, the rows are in the table; the buttons follow the run's states.
TEST_F(ExecutionIT, AnImportRunsWithProgressOutputAndLog) {
    const QString file = Files.Write(QStringLiteral("items.csv"), NumberedRows(250));
    std::unique_ptr<TConvertWizard> wizard = AtSummary(file);
    TConvertDlg* page = wizard->ExecutePage();
    EXPECT_EQ(ButtonStates(page), "10110") << "before the first run";
    StartNext(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), static_cast<TWizardDlg*>(page));
    EXPECT_EQ(ButtonStates(page), "01000") << "while running";
    SaveWindowPicture(wizard->Dialog(), QStringLiteral("ExecutionPage-running"));
    wizard->WaitForRuns();
    EXPECT_EQ(ButtonStates(page), "10111") << "after the run";
    SaveWindowPicture(wizard->Dialog(), QStringLiteral("ExecutionPage-done"));

    auto* bar = OnRun<QProgressBar>(*wizard, "pbConvert");
    EXPECT_EQ(bar->maximum(), 250);
    EXPECT_EQ(bar->value(), 250);
    EXPECT_EQ(OnRun<QLabel>(*wizard, "lblPercent")->text(), "100 %");
    EXPECT_TRUE(
        OnRun<QLabel>(*wizard, "lblMessage")->text().startsWith("250 records,    Elapsed: "))
        << OnRun<QLabel>(*wizard, "lblMessage")->text().toStdString();
    const QString output = Output(*wizard);
    const QString log = QString::fromUtf8(ReadFileBytes(LogFile()));
    for (const QString& line :
         {QStringLiteral("Converting..."), QStringLiteral("Start Convert"),
          QStringLiteral("250 records,    Elapsed: "), QStringLiteral("Total Convert Records: 250"),
          QStringLiteral("End Convert")}) {
        EXPECT_TRUE(output.contains(line)) << line.toStdString() << " in " << output.toStdString();
        EXPECT_TRUE(log.contains(line)) << line.toStdString() << " in " << log.toStdString();
    }
    EXPECT_FALSE(output.contains("Total 1 files")) << "one item writes no item summary";
    EXPECT_EQ(RowCount(), "250");
    EXPECT_TRUE(Messages->Entries.isEmpty()) << Messages->Texts().join(" / ").toStdString();
    // View: the table's rows in the modal query window.
    {
        TModalAnswers answers;
        answers.ThenReject(QStringLiteral("SqlFormDlg"));
        page->ViewButton()->click();
        EXPECT_EQ(answers.Pending(), 0);
    }
    EXPECT_TRUE(Messages->Entries.isEmpty()) << Messages->Texts().join(" / ").toStdString();

    // Back and Next run it again with the same log file, which keeps the first run.
    ClickBack(*wizard);
    ClickNext(*wizard);
    EXPECT_EQ(RowCount(), "500");
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(LogFile())).count("End Convert"), 2);
    EXPECT_EQ(Output(*wizard).count("End Convert"), 1) << "the output shows the last run";
}

// Stop during a run: "Stopped" in the output, Close usable at once; the rows committed
// before stay in the table and the run counts exactly those. The window answers
// throughout: a timer of its thread keeps ticking.
TEST_F(ExecutionIT, StopEndsTheRunAndKeepsWhatWasWritten) {
    SlowRows(0.004);
    const QString file = Files.Write(QStringLiteral("items.csv"), NumberedRows(3000));
    std::unique_ptr<TConvertWizard> wizard = AtSummary(file);
    TConvertDlg* page = wizard->ExecutePage();
    auto* bar = OnRun<QProgressBar>(*wizard, "pbConvert");
    TTicks ticks;
    StartNext(*wizard);
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() >= 300, 60000);
    SaveWindowPicture(wizard->Dialog(), QStringLiteral("ExecutionPage-stopping"));
    QTest::mouseClick(page->StopButton(), Qt::LeftButton);
    EXPECT_EQ(ButtonStates(page), "00100") << "Close at once, Stop once";
    wizard->WaitForRuns();
    EXPECT_LT(ticks.LongestGap(), 2000) << "the window answered while the run went on";
    EXPECT_EQ(ButtonStates(page), "10111");
    EXPECT_TRUE(Output(*wizard).contains("\nStopped\n")) << Output(*wizard).toStdString();
    TConvertStatus* status = Status(*wizard);
    EXPECT_GT(status->ConvertedRows, 0);
    EXPECT_LT(status->ConvertedRows, 3000);
    EXPECT_EQ(RowCount(), QString::number(status->ConvertedRows));
    EXPECT_TRUE(Output(*wizard).contains(QStringLiteral("Total Convert Records: ") +
                                         QString::number(status->ConvertedRows)));
    // The stop is told in the application's title only until the run has ended.
    EXPECT_NE(QGuiApplication::applicationDisplayName(),
              TConvertSessionExecuteController::StopTitle());
}

// Stop while the server works on one statement for a minute (a row that waits): a click on
// Stop cancels the statement on the server and the run ends within a second; every row
// read is in the table or in the bad file. Closing the wizard meanwhile asks first; "No"
// keeps the run and the wizard.
TEST_F(ExecutionIT, StopCutsALongStatementShortAndKeepsEveryRow) {
    SlowRows(0, 700, 60);
    const QString file = Files.Write(QStringLiteral("items.csv"), NumberedRows(2000));
    std::unique_ptr<TConvertWizard> wizard = AtSummary(file);
    TConvertDlg* page = wizard->ExecutePage();
    StartNext(*wizard);
    // The run reaches the row that waits.
    QTRY_VERIFY_WITH_TIMEOUT(
        TPgTestServer::Psql(QStringLiteral("select count(*) from pg_stat_activity where query "
                                           "ilike '%%insert%%%1%%items%%' and wait_event = "
                                           "'PgSleep'")
                                .arg(Schema))
                .trimmed() != "0",
        60000);
    TTicks ticks;
    QTest::qWait(600);
    EXPECT_GE(ticks.Count(), 5) << "the window answers while the statement runs";
    Messages->Answers = {false};
    wizard->Dialog()->close();
    EXPECT_FALSE(wizard->IsClosed());
    EXPECT_EQ(Messages->Texts(),
              QStringList{"The import is still running. Stop it and close the wizard?"});
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(page->StopButton(), Qt::LeftButton);
    wizard->WaitForRuns();
    EXPECT_LT(clock.elapsed(), 1000) << "the statement was cut short";
    TConvertStatus* status = Status(*wizard);
    const QString bad = Files.File(QStringLiteral("items_bad.txt"));
    const qint64 badRows = QFileInfo::exists(bad)
                               ? QString::fromUtf8(ReadFileBytes(bad))
                                         .split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts)
                                         .size() -
                                     1
                               : 0;
    const qint64 read = status->ConvertedRows + status->ErrorCount;
    EXPECT_GE(read, 700);
    EXPECT_LT(read, 2000);
    EXPECT_EQ(RowCount().toLongLong(), status->ConvertedRows);
    EXPECT_EQ(badRows, status->ErrorCount);
    EXPECT_EQ(read, RowCount().toLongLong() + badRows) << "rows read = table + bad file";
    EXPECT_EQ(ButtonStates(page), "10111");
}

// Rejected rows go to the bad file. That is no exception: the output sums the run up (rows
// written and rejected, the bad file, the reject log) and tells each rejected row by its
// line, column and value; an error logged before the run (a query window's) does not open
// the exception report either. A run that fails does, once.
TEST_F(ExecutionIT, RejectedRowsAreSummedUpAndOnlyAFailureIsAnException) {
    QByteArray text = NumberedRows(20);
    text += "21,bad one,x1\n22,fine,3\n23,bad two,4.5.6\n";
    const QString file = Files.Write(QStringLiteral("items.csv"), text);
    std::unique_ptr<TConvertWizard> wizard = AtSummary(file);
    {
        TInteractiveErrorLog errors;
        GlobalLog()->Error(QStringLiteral("an error of a query window"));
        ClickNext(*wizard);
    }
    const QString bad = Files.File(QStringLiteral("items_bad.txt"));
    ASSERT_TRUE(QFileInfo::exists(bad)) << Output(*wizard).toStdString();
    const QStringList badLines = QString::fromUtf8(ReadFileBytes(bad))
                                     .split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    // Header, then the two refused rows.
    ASSERT_EQ(badLines.size(), 3) << badLines.join(" / ").toStdString();
    EXPECT_TRUE(badLines[1].contains("bad one"));
    EXPECT_TRUE(badLines[2].contains("bad two"));
    EXPECT_EQ(RowCount(), "21");
    EXPECT_EQ(23, RowCount().toInt() + badLines.size() - 1) << "rows in file = table + bad file";
    EXPECT_FALSE(Messages->Texts().contains("Convert Has Exception."))
        << Messages->Texts().join(" / ").toStdString();
    const QString output = Output(*wizard);
    EXPECT_TRUE(output.contains("2 rows can not convert.")) << output.toStdString();
    EXPECT_TRUE(output.contains("21 rows written, 2 rows rejected. The rejected rows are in " +
                                bad + ". Why each was rejected: "))
        << output.toStdString();
    EXPECT_TRUE(output.contains("Line 22, column 3 \"qty\", value \"x1\": "))
        << output.toStdString();
    EXPECT_TRUE(output.contains("Line 24, column 3 \"qty\", value \"4.5.6\": "))
        << output.toStdString();
    for (const char* inside : {"TOneByOneExecutor", "On record index", "Value Error", "Col: "})
        EXPECT_FALSE(output.contains(QLatin1String(inside))) << output.toStdString();
    // The log file keeps the full texts.
    EXPECT_TRUE(ReadFileBytes(LogFile()).contains("Value: x1"));
    EXPECT_TRUE(OnRun<QLabel>(*wizard, "lblNotify")->text().startsWith("Error, please see log."));
    SaveWindowPicture(wizard->ExecutePage(), QStringLiteral("execution-rejected-rows"));

    // The table gone, the run fails: that is reported, once.
    TPgTestServer::Psql(QStringLiteral("drop table %1.items").arg(Schema));
    Messages->Clear();
    {
        TInteractiveErrorLog errors;
        ClickBack(*wizard);
        ClickNext(*wizard);
    }
    EXPECT_EQ(Messages->Texts().count("Convert Has Exception."), 1)
        << Messages->Texts().join(" / ").toStdString();
}

// With no error limit ("Errors to allow" 0) every row may be rejected: the output box shows
// the first ones and says that the rest are in the log, which has every one; every row is
// in the table or in the bad file.
TEST_F(ExecutionIT, WithoutAnErrorLimitTheOutputShowsTheFirstRejectedRowsOnly) {
    const int bad = TProgressConvertOutputer::MaxShownErrors + 50;
    QByteArray text = NumberedRows(10);
    for (int i = 0; i < bad; ++i)
        text += QByteArray::number(100 + i) + ",bad," + "x" + QByteArray::number(i) + "\n";
    const QString file = Files.Write(QStringLiteral("items.csv"), text);
    std::unique_ptr<TConvertWizard> wizard = AtSummary(file);
    auto* errors = Find<QSpinBox>(wizard->SummaryPage(), "edtErrorsToAllow");
    errors->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(errors, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(errors, QStringLiteral("0"));
    ASSERT_EQ(errors->value(), 0);
    {
        TInteractiveErrorLog log;
        ClickNext(*wizard);
    }
    SaveWindowPicture(wizard->Dialog(), QStringLiteral("ExecutionPage-many-rejected"));
    const QString output = Output(*wizard);
    const QString log = QString::fromUtf8(ReadFileBytes(LogFile()));
    const QString last = QStringLiteral("'x") + QString::number(bad - 1) + u'\'';
    EXPECT_EQ(output.count(TProgressConvertOutputer::MoreErrorsText()), 1) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("'x0'"))) << output.left(2000).toStdString();
    EXPECT_FALSE(output.contains(last));
    EXPECT_TRUE(log.contains(last)) << log.right(2000).toStdString();
    EXPECT_TRUE(output.contains(QString::number(bad) + QStringLiteral(" rows can not convert.")));
    const QStringList badLines = QString::fromUtf8(ReadFileBytes(Files.File("items_bad.txt")))
                                     .split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(RowCount(), "10");
    EXPECT_EQ(10 + bad, RowCount().toInt() + badLines.size() - 1)
        << "rows in file = table + bad file";
}

// Check on the summary page: the window names the column that refuses a value and the row
// that would be rejected, and nothing is written: the table keeps its row (the load type
// would replace it), no bad file or log appears. The run afterwards imports as set.
TEST_F(ExecutionIT, CheckShowsTheRefusedColumnAndRowAndWritesNothing) {
    TPgTestServer::Psql(QStringLiteral("insert into %1.items values (99, 'kept', 1)").arg(Schema));
    QByteArray text = NumberedRows(5);
    text += "6,bad one,x1\n7,fine,3\n";
    const QString file = Files.Write(QStringLiteral("items.csv"), text);
    std::unique_ptr<TConvertWizard> wizard = AtSummary(file, QStringLiteral("Replace"));
    const QStringList listing =
        QDir(Files.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    SaveWindowPicture(wizard->Dialog(), QStringLiteral("SummaryPage-check"));
    TDryRunDlg* check = RunCheck(*wizard, QStringLiteral("CheckWindow-failed"));
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->isVisible());
    ExpectNothingCut(check);
    EXPECT_EQ(check->Verdict()->text(),
              "Check failed: 1 of 7 rows would be rejected. Nothing was written.");
    QTableWidget* columns = check->Columns();
    ASSERT_EQ(columns->rowCount(), 3);
    auto cell = [](QTableWidget* grid, int row, int column) {
        return grid->item(row, column) ? grid->item(row, column)->text() : QString();
    };
    EXPECT_EQ(cell(columns, 0, TDryRunDlg::ccResult), "pass");
    EXPECT_EQ(cell(columns, 2, TDryRunDlg::ccColumn), "qty");
    EXPECT_EQ(cell(columns, 2, TDryRunDlg::ccValues), "7");
    EXPECT_EQ(cell(columns, 2, TDryRunDlg::ccResult), "FAIL: 1 refused");
    EXPECT_TRUE(cell(columns, 2, TDryRunDlg::ccRefused).startsWith("line 7: \"x1\""))
        << cell(columns, 2, TDryRunDlg::ccRefused).toStdString();
    QTableWidget* rejected = check->Rejected();
    ASSERT_EQ(rejected->rowCount(), 1);
    EXPECT_EQ(cell(rejected, 0, TDryRunDlg::rcLine), "7");
    EXPECT_EQ(cell(rejected, 0, TDryRunDlg::rcColumn), "qty");
    EXPECT_EQ(cell(rejected, 0, TDryRunDlg::rcValue), "x1");
    EXPECT_TRUE(cell(rejected, 0, TDryRunDlg::rcMessage).startsWith("qty "));
    EXPECT_FALSE(check->Item()->isVisible()) << "one file: no list of files";
    EXPECT_TRUE(check->CloseButton()->isEnabled());
    EXPECT_FALSE(check->StopButton()->isEnabled());

    EXPECT_EQ(RowCount(), "1");
    EXPECT_EQ(QDir(Files.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), listing);
    EXPECT_TRUE(Messages->Entries.isEmpty()) << Messages->Texts().join(" / ").toStdString();

    check->CloseButton()->click();
    EXPECT_FALSE(check->isVisible());
    {
        TInteractiveErrorLog errors;
        ClickNext(*wizard);
    }
    const QStringList badLines =
        QString::fromUtf8(ReadFileBytes(Files.File(QStringLiteral("items_bad.txt"))))
            .split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(RowCount(), "6");
    EXPECT_EQ(7, RowCount().toInt() + badLines.size() - 1) << "rows in file = table + bad file";
}

// A table column that takes no null and gets no value fails the check as a whole, though
// no single value is refused: the window says so and shows the problem.
TEST_F(ExecutionIT, CheckNamesAProblemOfTheWholeImport) {
    TPgTestServer::Psql(
        QStringLiteral("create table %1.strict (id integer, code text not null)").arg(Schema));
    const QString file = Files.Write(QStringLiteral("strict.csv"), "id\n1\n2\n");
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtToTable"));
    ChooseFile(Find<TFileNameEdit>(wizard->Pages().front(), "edtDataFile"), file);
    ClickNext(*wizard);
    PickItem(Find<QComboBox>(wizard->DestPage(), "cbbDestTable"), QStringLiteral("strict"));
    ClickNext(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), static_cast<TWizardDlg*>(wizard->SummaryPage()))
        << Messages->Texts().join(" / ").toStdString();

    TDryRunDlg* check = RunCheck(*wizard, QStringLiteral("CheckWindow-problem"));
    ASSERT_TRUE(check);
    EXPECT_EQ(check->Verdict()->text(),
              "Check failed: see the problems below. Nothing was written.");
    auto* problems = Find<QLabel>(check, "lblCheckProblems");
    EXPECT_TRUE(problems->isVisible());
    EXPECT_TRUE(problems->text().contains("The column code takes no null"))
        << problems->text().toStdString();
    EXPECT_EQ(check->Rejected()->rowCount(), 0);
}

// While the check runs, its window shows the rows read and only Stop is usable; closing the
// wizard asks first ("No" keeps both). Stop ends the check early and says that the rest was
// not checked.
TEST_F(ExecutionIT, CheckShowsProgressAndStops) {
    // Rows enough that the check is still running when Stop is clicked on a loaded machine
    // (the first progress can come late); a stopped check reads only a part of them.
    const QString file = Files.Write(QStringLiteral("items.csv"), NumberedRows(3000000));
    std::unique_ptr<TConvertWizard> wizard = AtSummary(file);
    wizard->SummaryPage()->CheckButton()->click();
    TDryRunDlg* check = wizard->CheckDialog();
    ASSERT_TRUE(check);
    auto* progress = Find<QLabel>(check, "lblCheckProgress");
    QTRY_VERIFY_WITH_TIMEOUT(progress->text().startsWith("Rows read: "), 60000);
    ASSERT_TRUE(wizard->IsRunning()) << "the check ended before it could be stopped";
    EXPECT_FALSE(check->CloseButton()->isEnabled());
    SaveWindowPicture(check, QStringLiteral("CheckWindow-running"));
    Messages->Answers = {false};
    wizard->Dialog()->close();
    EXPECT_FALSE(wizard->IsClosed());
    QTest::mouseClick(check->StopButton(), Qt::LeftButton);
    wizard->WaitForRuns();
    EXPECT_TRUE(check->Verdict()->text().startsWith("Check stopped after "))
        << check->Verdict()->text().toStdString();
    EXPECT_TRUE(check->Verdict()->text().endsWith(
        " rows, of which 0 would be rejected; the rest was not checked. Nothing was written."));
    EXPECT_EQ(RowCount(), "0");
    EXPECT_EQ(Messages->Texts(),
              QStringList({"The check is still running. Stop it and close the wizard?"}));
}

// The server ends the connection while the user is on the summary page: the run opens it
// again without a word and imports.
TEST_F(ExecutionIT, AConnectionTheServerEndedIsReopenedBeforeTheRun) {
    const QString file = Files.Write(QStringLiteral("items.csv"), NumberedRows(5));
    std::unique_ptr<TConvertWizard> wizard = AtSummary(file);
    TUniConnection* connection = LogonDb2TestServer()->GetLogon()->Connection();
    TUniQuery query(connection);
    query.SetSQL(QStringLiteral("select pg_backend_pid()"));
    query.Open();
    const QString pid = query.Fields(0)->AsString();
    query.Close();
    TPgTestServer::Psql(QStringLiteral("select pg_terminate_backend(") + pid + u')');
    ClickNext(*wizard);
    EXPECT_TRUE(Messages->Entries.isEmpty()) << Messages->Texts().join(" / ").toStdString();
    EXPECT_EQ(RowCount(), "5");
    EXPECT_TRUE(Output(*wizard).contains("Total Convert Records: 5"));
}

// A reopen that fails is told, nothing runs and the page is back in its after-run state.
TEST_F(ExecutionIT, AFailedReopenIsToldAndNothingRuns) {
    const QString file = Files.Write(QStringLiteral("items.csv"), NumberedRows(5));
    std::unique_ptr<TConvertWizard> wizard = AtSummary(file);
    TUniConnection* connection = LogonDb2TestServer()->GetLogon()->Connection();
    connection->Disconnect();
    const int port = connection->Port;
    connection->Port = 1;  // nothing listens there
    ClickNext(*wizard);
    connection->Port = port;
    ASSERT_EQ(Messages->Entries.size(), 1) << Messages->Texts().join(" / ").toStdString();
    EXPECT_EQ(Messages->Entries[0].Kind, "error");
    EXPECT_EQ(RowCount(), "0");
    EXPECT_FALSE(Output(*wizard).contains("Start Convert"));
    EXPECT_EQ(ButtonStates(wizard->ExecutePage()), "10111");
}

// A folder run: the batch bar counts the files, the output ends with the item summary.
TEST_F(ExecutionIT, AFolderRunShowsTheProgressOverItsFiles) {
    const QString folder = Files.File(QStringLiteral("in"));
    QDir().mkpath(folder);
    WriteFileBytes(folder + QStringLiteral("/a.csv"), NumberedRows(4, 1));
    WriteFileBytes(folder + QStringLiteral("/b.csv"), NumberedRows(5, 10));
    WriteFileBytes(folder + QStringLiteral("/c.csv"), NumberedRows(6, 20));
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtSetToTable"));
    QWidget* first = wizard->Pages().front();
    ChooseFile(Find<TFileNameEdit>(first, "edtDataFolder"), folder);
    Find<QComboBox>(first, "cbbFilter")->setEditText(QStringLiteral("*.csv"));
    ClickNext(*wizard);
    ClickNext(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), wizard->DestPage())
        << Messages->Texts().join(" / ").toStdString();
    PickItem(Find<QComboBox>(wizard->DestPage(), "cbbDestTable"), QStringLiteral("items"));
    ClickNext(*wizard);
    ChooseFile(Find<TFileNameEdit>(wizard->SummaryPage(), "edtLogFile"), LogFile());
    ClickNext(*wizard);
    SaveWindowPicture(wizard->Dialog(), QStringLiteral("ExecutionPage-folder"));

    auto* batch = OnRun<QProgressBar>(*wizard, "pbBatch");
    EXPECT_EQ(batch->maximum(), 3);
    EXPECT_EQ(batch->value(), 3);
    EXPECT_EQ(OnRun<QLabel>(*wizard, "lblBatchPercent")->text(), "100 %");
    const QString status = OnRun<QLabel>(*wizard, "lblBatchMessage")->text();
    EXPECT_TRUE(status.startsWith("3 files / 3 files")) << status.toStdString();
    EXPECT_TRUE(status.endsWith("    Total Records: 15")) << status.toStdString();
    const QString output = Output(*wizard);
    EXPECT_TRUE(
        output.contains("Total Convert Records: 15\nEnd Convert\nTotal 3 files\n"
                        "Converted 3 files\nSucceeded 3 files\nFailed (partly) 0 files"))
        << output.toStdString();
    EXPECT_EQ(RowCount(), "15");
}

// A folder run that moves its files: the two files that were imported move, the one that
// failed (it lacks a mapped column) stays to be imported again, and the summary says so.
TEST_F(ExecutionIT, AFolderRunMovesOnlyTheFilesItImported) {
    const QString folder = Files.File(QStringLiteral("in"));
    const QString done = Files.File(QStringLiteral("done"));
    QDir().mkpath(folder);
    QDir().mkpath(done);
    WriteFileBytes(folder + QStringLiteral("/a.csv"), NumberedRows(4, 1));
    WriteFileBytes(folder + QStringLiteral("/b.csv"), NumberedRows(5, 10));
    WriteFileBytes(folder + QStringLiteral("/c.csv"), "id,label\n30,x\n31,y\n");
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtSetToTable"));
    QWidget* first = wizard->Pages().front();
    ChooseFile(Find<TFileNameEdit>(first, "edtDataFolder"), folder);
    Find<QComboBox>(first, "cbbFilter")->setEditText(QStringLiteral("*.csv"));
    Find<QCheckBox>(first, "chkMoveFiles")->click();
    ChooseFile(Find<TFileNameEdit>(first, "edtMoveToFolder"), done);
    ClickNext(*wizard);
    ClickNext(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), wizard->DestPage())
        << Messages->Texts().join(" / ").toStdString();
    PickItem(Find<QComboBox>(wizard->DestPage(), "cbbDestTable"), QStringLiteral("items"));
    ClickNext(*wizard);
    ChooseFile(Find<TFileNameEdit>(wizard->SummaryPage(), "edtLogFile"), LogFile());
    ClickNext(*wizard);

    const QString output = Output(*wizard);
    EXPECT_TRUE(output.contains("Succeeded 2 files")) << output.toStdString();
    EXPECT_EQ(QDir(done).entryList(QDir::Files), QStringList({"a.csv", "b.csv"}));
    EXPECT_EQ(QDir(folder).entryList({"*.csv"}, QDir::Files), QStringList({"c.csv"}));
    EXPECT_EQ(RowCount(), "9");
}

// Check of a folder import that moves its files: every file is checked, the window lists
// them and shows the failing one first; no file moves and the table stays empty.
TEST_F(ExecutionIT, CheckOfAFolderListsItsFilesAndMovesNone) {
    const QString folder = Files.File(QStringLiteral("in"));
    const QString done = Files.File(QStringLiteral("done"));
    QDir().mkpath(folder);
    QDir().mkpath(done);
    WriteFileBytes(folder + QStringLiteral("/a.csv"), NumberedRows(4, 1));
    WriteFileBytes(folder + QStringLiteral("/b.csv"), NumberedRows(2, 10) + "12,bad,4.5.6\n");
    std::unique_ptr<TConvertWizard> wizard = ShowWizard(QStringLiteral("TxtSetToTable"));
    QWidget* first = wizard->Pages().front();
    ChooseFile(Find<TFileNameEdit>(first, "edtDataFolder"), folder);
    Find<QComboBox>(first, "cbbFilter")->setEditText(QStringLiteral("*.csv"));
    Find<QCheckBox>(first, "chkMoveFiles")->click();
    ChooseFile(Find<TFileNameEdit>(first, "edtMoveToFolder"), done);
    ClickNext(*wizard);
    ClickNext(*wizard);
    PickItem(Find<QComboBox>(wizard->DestPage(), "cbbDestTable"), QStringLiteral("items"));
    ClickNext(*wizard);
    ASSERT_EQ(wizard->CurrentPage(), static_cast<TWizardDlg*>(wizard->SummaryPage()))
        << Messages->Texts().join(" / ").toStdString();

    TDryRunDlg* check = RunCheck(*wizard, QStringLiteral("CheckWindow-folder"));
    ASSERT_TRUE(check);
    EXPECT_EQ(check->Verdict()->text(),
              "Check failed: 1 of 7 rows would be rejected. Nothing was written.");
    EXPECT_TRUE(check->Item()->isVisible());
    ASSERT_EQ(check->Item()->count(), 2);
    EXPECT_TRUE(check->Item()->itemText(0).startsWith("pass: "))
        << check->Item()->itemText(0).toStdString();
    EXPECT_EQ(check->Item()->currentIndex(), 1);
    EXPECT_TRUE(check->Item()->currentText().startsWith("FAIL: "));
    ASSERT_EQ(check->Rejected()->rowCount(), 1);
    EXPECT_EQ(check->Rejected()->item(0, TDryRunDlg::rcLine)->text(), "4");
    // The passing file shows its columns and no rejected row.
    check->Item()->setCurrentIndex(0);
    EXPECT_EQ(check->Rejected()->rowCount(), 0);
    EXPECT_EQ(check->Columns()->item(2, TDryRunDlg::ccResult)->text(), "pass");

    EXPECT_EQ(QDir(folder).entryList({"*.csv"}, QDir::Files), QStringList({"a.csv", "b.csv"}));
    EXPECT_TRUE(QDir(done).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(RowCount(), "0");
}

// After a run, "Save && Make Batch File": the dialog proposes the log and the script beside
// the session; the script (0755) holds no logon value and imports the session when run.
TEST_F(ExecutionIT, SaveAndMakeBatchFileWritesAScriptThatRunsTheSession) {
    const QString file = Files.Write(QStringLiteral("items.csv"), NumberedRows(8));
    std::unique_ptr<TConvertWizard> wizard = AtSummary(file);
    ClickNext(*wizard);
    ASSERT_EQ(RowCount(), "8");
    TConvertApp::ConvertApp()->BatchFileCreator()->ProgramFile =
        qEnvironmentVariable("TAVRINE_BINARY");
    const QString session = Files.File(QStringLiteral("nightly.ldr"));
    const QString script = Files.File(QStringLiteral("nightly.sh"));
    const QString log = Files.File(QStringLiteral("nightly.log"));
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("SessionSaveDlg"), [&](QDialog* dialog) {
            TypeInto(dialog, QStringLiteral("edtSessionFile"), session);
            Click(dialog, QStringLiteral("btnSaveAndMakeBatchFile"));
        });
        answers.Then(QStringLiteral("LogonBatchFileCreateDlg"), [&](QDialog* dialog) {
            EXPECT_EQ(Find<TFileNameEdit>(dialog, QStringLiteral("edtSessionFile"))->text(),
                      session);
            EXPECT_EQ(Find<TFileNameEdit>(dialog, QStringLiteral("edtLogFile"))->text(), log);
            EXPECT_EQ(Find<TFileNameEdit>(dialog, QStringLiteral("edtBatchFile"))->text(), script);
            EXPECT_TRUE(Find<QLabel>(dialog, QStringLiteral("lblTargetDB"))
                            ->text()
                            .endsWith(" (Target DB)"));
            const QString params = Find<QLabel>(dialog, QStringLiteral("lblTargetParams"))->text();
            EXPECT_TRUE(params.contains("password=\"******\"")) << params.toStdString();
            EXPECT_FALSE(params.contains(TPgTestServer::Password()));
            Click(dialog, QStringLiteral("btnOK"));
        });
        Click(wizard->ExecutePage(), QStringLiteral("btnSaveSession"));
        EXPECT_EQ(answers.Pending(), 0);
    }
    EXPECT_EQ(Messages->Last(), QStringLiteral("File ") + script + QStringLiteral(" Created."));
    EXPECT_EQ(Desktop->Opened, QList<QUrl>{QUrl::fromLocalFile(script)});
    EXPECT_EQ(QFile::permissions(script) & 0x0777, QFileDevice::Permissions(0x0755));
    const QByteArray text = ReadFileBytes(script);
    // Only the program, the session and the log: the logon travels in the session file.
    EXPECT_FALSE(text.contains(TPgTestServer::Password().toUtf8())) << text.constData();
    for (const char* key : {"password=", "username=", "hostname=", "port="})
        EXPECT_FALSE(text.contains(key)) << key << " in " << text.constData();
    EXPECT_TRUE(QString::fromUtf8(ReadFileBytes(session)).contains("[TargetDB]"));

    QProcess run;
    run.setWorkingDirectory(Files.Path());
    run.start(script, {});
    ASSERT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().constData();
    EXPECT_EQ(RowCount(), "16");
    EXPECT_TRUE(QString::fromUtf8(ReadFileBytes(log)).contains("Total Convert Records: 8"))
        << ReadFileBytes(log).constData();
}

}  // namespace
