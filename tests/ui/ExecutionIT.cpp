// The summary and execution pages running imports into the PostgreSQL test server (the
// DB2 kind pointed at it, as the other integration tests do): the progress, the output and
// the log file, the button states during and after a run, Stop, rejected rows, a
// connection the server ended, and a folder run with its progress over the files.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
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
#include "engine/UIterativeConverter.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/WizardTestSupport.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/common/URunningGuard.h"
#include "ui/wizard/UConvertSessionViewConfiguration.h"
#include "ui/wizard/execution/UConvertDlg.h"
#include "ui/wizard/execution/UConvertSessionExecuteController.h"
#include "ui/wizard/execution/UDryRunDlg.h"
#include "ui/wizard/execution/USummaryDlg.h"
#include "ui/wizard/frame/UConvertWizardDlg.h"
#include "ui/wizard/frame/UWizardDlg.h"

namespace {

// Calls `atRow` from the row loop (after each row, where the window processes its
// messages) while it lives.
class TDuringRun {
public:
    explicit TDuringRun(std::function<void(int row)> atRow)
        : FPrevious(TIterativeConverter::ProcessMessagesHook()) {
        TIterativeConverter::ProcessMessagesHook() = [this, atRow] {
            atRow(++FRow);
            if (FPrevious) FPrevious();
        };
    }
    ~TDuringRun() { TIterativeConverter::ProcessMessagesHook() = FPrevious; }

private:
    std::function<void()> FPrevious;
    int FRow = 0;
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
    QString during;
    QString percentDuring;
    {
        TDuringRun sample([&](int row) {
            if (row != 120) return;
            during = ButtonStates(page);
            percentDuring = OnRun<QLabel>(*wizard, "lblPercent")->text();
            SaveWindowPicture(wizard->Dialog(), QStringLiteral("ExecutionPage-running"));
        });
        ClickNext(*wizard);
    }
    ASSERT_EQ(wizard->CurrentPage(), static_cast<TWizardDlg*>(page));
    EXPECT_EQ(during, "01000") << "while running";
    // Progress shows every 10th row of 250.
    EXPECT_EQ(percentDuring, "48 %");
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
// before stay in the table and the run counts exactly those.
TEST_F(ExecutionIT, StopEndsTheRunAndKeepsWhatWasWritten) {
    const QString file = Files.Write(QStringLiteral("items.csv"), NumberedRows(3000));
    std::unique_ptr<TConvertWizard> wizard = AtSummary(file);
    TConvertDlg* page = wizard->ExecutePage();
    QString afterStop;
    {
        TDuringRun stop([&](int row) {
            if (row != 1500) return;
            page->StopButton()->click();
            afterStop = ButtonStates(page);
            EXPECT_TRUE(Output(*wizard).endsWith("Stopped")) << Output(*wizard).toStdString();
        });
        ClickNext(*wizard);
    }
    EXPECT_EQ(afterStop, "00100") << "Close at once, Stop once";
    EXPECT_EQ(ButtonStates(page), "10111");
    TConvertStatus* status =
        wizard->ViewConfiguration()->ExecuteController()->Executor()->Converter()->Status();
    EXPECT_GT(status->ConvertedRows, 0);
    EXPECT_LT(status->ConvertedRows, 3000);
    EXPECT_EQ(RowCount(), QString::number(status->ConvertedRows));
    EXPECT_TRUE(Output(*wizard).contains(QStringLiteral("Total Convert Records: ") +
                                         QString::number(status->ConvertedRows)));
    // The stop is told in the application's title only until the run has ended.
    EXPECT_NE(QGuiApplication::applicationDisplayName(),
              TConvertSessionExecuteController::StopTitle());
}

// Rejected rows go to the bad file; the run ends with one "Convert Has Exception.".
TEST_F(ExecutionIT, RejectedRowsGoToTheBadFileAndAreReportedOnce) {
    QByteArray text = NumberedRows(20);
    text += "21,bad one,x1\n22,fine,3\n23,bad two,4.5.6\n";
    const QString file = Files.Write(QStringLiteral("items.csv"), text);
    std::unique_ptr<TConvertWizard> wizard = AtSummary(file);
    {
        TInteractiveErrorLog errors;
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
    EXPECT_EQ(Messages->Texts().count("Convert Has Exception."), 1)
        << Messages->Texts().join(" / ").toStdString();
    EXPECT_TRUE(Output(*wizard).contains("2 rows can not convert."))
        << Output(*wizard).toStdString();
    EXPECT_TRUE(OnRun<QLabel>(*wizard, "lblNotify")->text().startsWith("Error, please see log."));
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
    const QStringList listing = QDir(Files.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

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

// While the check runs, its window shows the rows read and only Stop is usable; the wizard
// cannot close. Stop ends the check early and says that the rest was not checked.
TEST_F(ExecutionIT, CheckShowsProgressAndStops) {
    const QString file = Files.Write(QStringLiteral("items.csv"), NumberedRows(10000));
    std::unique_ptr<TConvertWizard> wizard = AtSummary(file);
    QString progress;
    bool closeUsable = true;
    bool wizardClosed = true;
    {
        TDuringRun stop([&](int call) {
            if (call != 1) return;
            TDryRunDlg* check = wizard->CheckDialog();
            progress = Find<QLabel>(check, "lblCheckProgress")->text();
            closeUsable = check->CloseButton()->isEnabled();
            SaveWindowPicture(check, QStringLiteral("CheckWindow-running"));
            wizard->Dialog()->close();
            wizardClosed = wizard->IsClosed();
            check->StopButton()->click();
        });
        wizard->SummaryPage()->CheckButton()->click();
    }
    TDryRunDlg* check = wizard->CheckDialog();
    EXPECT_EQ(progress, "Rows read: 4096");
    EXPECT_FALSE(closeUsable);
    EXPECT_FALSE(wizardClosed);
    EXPECT_EQ(check->Verdict()->text(),
              "Check stopped after 4096 rows, of which 0 would be rejected; the rest was not "
              "checked. Nothing was written.");
    EXPECT_EQ(RowCount(), "0");
    EXPECT_EQ(Messages->Texts(), QStringList({TRunningGuard::BusyMessage()}));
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
    EXPECT_TRUE(check->Item()->itemText(0).startsWith("pass: ")) << check->Item()->itemText(0).toStdString();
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
