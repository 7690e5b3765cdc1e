/*
 * Tests TConvertSessionExecutor running a folder session of CSV files, using the doubles from
 * EngineDoubles.h, and checks the log file, progress monitor and recording writer it leaves
 * behind. TFolderRun registers the doubles, writes the files under "in", creates a "TxtSetToTable"
 * session filtered to "*.csv", and wires in the log outputer. TRowHookOutputer gives each test a
 * per-row hook for stopping a run or re-entering it. TConvertStatus listeners and the duration and
 * progress-step helpers are tested at the end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <functional>

#include "app/UTavrineSessionObjectFactory.h"
#include "base/UAppFolders.h"
#include "base/UException.h"
#include "base/UGlobals.h"
#include "engine/UBatchOutputer.h"
#include "engine/UConvertSessionExecutor.h"
#include "engine/UConvertStatus.h"
#include "engine/UGridDataConverter.h"
#include "engine/UOutputer.h"
#include "engine/UProgressMonitor.h"
#include "session/UConvertMiscOptions.h"
#include "session/UConvertSession.h"
#include "session/UDestSetOptions.h"
#include "session/UFolderChoiceOptions.h"
#include "session/USourceSetOptions.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/EngineDoubles.h"

namespace {
// The log file's lines without their time stamps.
QStringList LogLines(const QString& path) {
    QStringList lines;
    for (const QString& line :
         QString::fromUtf8(ReadFileBytes(path)).split("\r\n", Qt::SkipEmptyParts))
        lines << line.mid(line.indexOf("] ") + 2);
    return lines;
}

// A monitor that keeps what it was asked to show.
class TRecordingMonitor : public TProgressMonitor {
public:
    QList<qint64> Progressed;
    QString Status;
    qint64 Max = 0;
    void SetMax(qint64 total) override { Max = total; }
    // Every count is kept in order, so tests can see whether a failed item moved the progress.
    void Progress(qint64 count) override { Progressed << count; }
    void Done(qint64) override {}
    void Clear() override { Progressed.clear(); }
    void SetMessage(const QString&) override {}
    void SetStatusText(const QString& text) override { Status = text; }
    // Appended status parts are joined with four spaces, which the "    Total Records: 3" check
    // relies on.
    void AppendStatus(const QString& text) override { Status += "    " + text; }
};

using TFiles = QList<QPair<QString, QByteArray>>;

// A folder session over the files of a temporary folder, with a log outputer.
// The log outputer, with a hook after every row.
struct TRowHookOutputer : TLogConvertOutputer {
    std::function<void()> AfterRow;
    void OnStatusProgress() override {
        // OnStatusProgress fires after each row, so AfterRow runs in the middle of the executor's
        // run.
        if (AfterRow) AfterRow();
    }
};

struct TFolderRun {
    TTestDir Dir;
    TTavrineSessionObjectFactory Factory;
    std::unique_ptr<TConvertSession> Session;
    TRowHookOutputer Outputer;
    TConvertSessionExecutor Executor;

    explicit TFolderRun(const TFiles& files) {
        // Registration must come before CreateSession so that the factory builds TCsvSourceOptions
        // and TMemoryDestOptions. The static_casts below depend on this.
        RegisterTestDoubles();
        QDir().mkpath(Dir.File("in"));
        for (const auto& file : files) Dir.Write("in/" + file.first, file.second);
        Session =
            Factory.CreateSession(TConvertTypeOptions::CreateFromName("TxtSetToTable").release());
        auto* set = static_cast<TNItemSourceSetOptions*>(Session->GetSourceSetOptions());
        auto* folder = static_cast<TFolderChoiceOptions*>(set->GetChoiceOptions());
        folder->DataFolder = Dir.File("in");
        folder->Filter = "*.csv";
        folder->AfterLoad();
        Dest()->DestTable = "T";
        // These names are used only while the destination has no field names of its own;
        // PrepareDataWriter otherwise replaces them.
        Dest()->Writer.Names = {"a", "b"};
        Outputer.FileName = Dir.File("run.log");
        Executor.SetSession(Session.get());
        Executor.SetOutputer(&Outputer);
    }
    TMemoryDestOptions* Dest() {
        return static_cast<TMemoryDestOptions*>(Session->GetDestSetOptions()->GetDestOptions());
    }
    QStringList Log() { return LogLines(Outputer.FileName); }
};
}  // namespace

TEST(ConvertSessionExecutor, ThreeItemsOneFailingInConfigOne) {
    // c.csv has other column names: without a saved column choice each file gets all
    // of its own columns.
    TFolderRun run({{"a.csv", "a,b\n1,2\n3,4\n"}, {"b.csv", ""}, {"c.csv", "x,y\n5,6\n"}});
    TRecordingMonitor* monitor = new TRecordingMonitor();
    TProgressBatchOutputer batch(monitor);
    run.Executor.SetBatchOutputer(&batch);
    ASSERT_TRUE(run.Executor.Execute());

    const QStringList log = run.Log();
    const QString a = run.Dir.File("in/a.csv");
    const QStringList summary = {
        "Total Convert Records: 3", "End Convert",       "Total 3 files",
        "Converted 3 files",        "Succeeded 2 files", "Failed (partly) 1 files",
        "Failed (partly) files:",   "Item on index: 1"};
    // The summary block must be the final eight log lines.
    ASSERT_GE(log.size(), summary.size());
    EXPECT_EQ(log.mid(log.size() - summary.size()), summary);
    EXPECT_EQ(log.first(), "Start Convert");
    EXPECT_TRUE(log.contains("Convert Failed"));
    EXPECT_TRUE(
        log.contains("ConvertSessionExecutor.Convert ConvertSession.ConfigOne(1) Exception"));
    EXPECT_TRUE(log.contains("The file is empty: " + run.Dir.File("in/b.csv")));
    // Exactly one item reports "2 records", namely a.csv.
    EXPECT_EQ(
        log.filter(QRegularExpression("^2 records    Elapsed: \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d$"))
            .size(),
        1);

    // One shared writer: its work began once and ended once.
    const TRecordingWriter& writer = run.Dest()->Writer;
    EXPECT_EQ(writer.Written, QList<QStringList>({{"1", "2"}, {"3", "4"}, {"5", "6"}}));
    EXPECT_EQ(writer.BeforeWorkCount, 1);
    EXPECT_EQ(writer.AfterWorkCount, 1);
    EXPECT_EQ(run.Executor.TotalConverted, 3);

    // Overall progress: a failed item is not counted as done.
    EXPECT_EQ(monitor->Max, 3);
    // The count after each item is 1 (a.csv), still 1 (the failed b.csv) and then 2 (c.csv),
    // against a maximum of 3 files.
    EXPECT_EQ(monitor->Progressed, QList<qint64>({1, 1, 2}));
    EXPECT_TRUE(monitor->Status.endsWith("    Total Records: 3"));
    EXPECT_EQ(monitor->UnitText, "files");
}

TEST(ConvertSessionExecutor, FirstItemFailingLeavesTheSharedWriterToTheNext) {
    // a.csv's three columns fail against the writer's two names. The shared writer's BeforeWork
    // still runs just once, for b.csv and c.csv.
    TFolderRun run({{"a.csv", "a,b,c\n1,2,3\n"}, {"b.csv", "a,b\n1,2\n"}, {"c.csv", "a,b\n5,6\n"}});
    ASSERT_TRUE(run.Executor.Execute());
    const TRecordingWriter& writer = run.Dest()->Writer;
    EXPECT_EQ(writer.Written.size(), 2);
    EXPECT_EQ(writer.BeforeWorkCount, 1);
    EXPECT_EQ(writer.AfterWorkCount, 1);
    EXPECT_TRUE(run.Log().contains("Failed (partly) 1 files"));
}

TEST(ConvertSessionExecutor, StopDuringTheSecondOfThreeItems) {
    TFolderRun run(
        {{"a.csv", "a,b\n1,2\n"}, {"b.csv", "a,b\n1,2\n3,4\n5,6\n"}, {"c.csv", "a,b\n5,6\n"}});
    run.Outputer.AfterRow = [&] {
        // Stopping after two rows means a.csv's one row plus b.csv's first row.
        if (run.Dest()->Writer.Written.size() == 2) run.Executor.Stop();
    };
    run.Executor.Execute();
    const QStringList log = run.Log();
    EXPECT_TRUE(log.contains("Stopped"));
    EXPECT_TRUE(log.contains("Converted 2 files"));
    EXPECT_TRUE(log.contains("Succeeded 1 files"));
    EXPECT_EQ(log.last(), run.Dir.File("in/b.csv"));  // "Partly", listed as failed (partly)
    // The third item never started, and the shared writer's work was still ended.
    EXPECT_EQ(run.Dest()->Writer.Written.size(), 2);
    EXPECT_EQ(run.Dest()->Writer.AfterWorkCount, 1);
    // The stop request is reset once the run ends.
    EXPECT_FALSE(run.Executor.StopRequested);
}

TEST(ConvertSessionExecutor, ASecondRunInsideTheFirstIsRefused) {
    // A second start while the executor runs must not run the session inside the first
    // run.
    TFolderRun run(TFiles{{"a.csv", "a,b\n1,2\n3,4\n"}});
    QString refusal;
    bool runningSeen = false;
    run.Outputer.AfterRow = [&] {
        runningSeen = run.Executor.IsRunning();
        try {
            // The nested Execute runs from inside a row, so it must throw "The session is running
            // already." instead of converting again.
            run.Executor.Execute();
        } catch (const Exception& e) {
            refusal = e.Message();
        }
    };
    EXPECT_TRUE(run.Executor.Execute());
    run.Outputer.AfterRow = nullptr;
    EXPECT_TRUE(runningSeen);
    EXPECT_EQ(refusal, "The session is running already.");
    EXPECT_FALSE(run.Executor.IsRunning());
    EXPECT_EQ(run.Dest()->Writer.Written.size(), 2);  // each row once
}

TEST(ConvertStatus, EventsCallEveryListenerInTurn) {
    TConvertStatus status;
    QStringList calls;
    status.OnProgress = [&](TConvertStatus*) { calls << "owner"; };
    const int id = status.OnProgress.Add([&](TConvertStatus*) { calls << "second"; });
    status.FireProgress();
    status.OnProgress.Remove(id);
    status.FireProgress();
    // Assigning replaces the owner listener and also removes every listener added with Add. The
    // expected order shows that the owner runs before the added one.
    status.OnProgress = [&](TConvertStatus*) { calls << "replaced"; };  // assigning replaces all
    status.FireProgress();
    EXPECT_EQ(calls, QStringList({"owner", "second", "owner", "replaced"}));
}

TEST(ConvertSessionExecutor, OneItemWritesNoSummaryAndInteractiveRunsDumpTheSession) {
    TFolderRun run(TFiles{{"a.csv", "a,b\n1,2\n"}});
    run.Session->GetMiscOptions()->ErrorsToAllow = 9;
    // GuiMode is set only around this run and reset right after, so other tests run
    // non-interactively.
    Globals().GuiMode = true;
    run.Executor.Execute();
    Globals().GuiMode = false;
    const QStringList log = run.Log();
    EXPECT_EQ(log.last(), "End Convert");
    EXPECT_FALSE(log.filter("files").size());
    const QString dump = GetTavrineDataFolder() + "recent.ldm";
    // The interactive run writes the session to recent.ldm in the data folder, and the changed
    // ErrorsToAllow value shows up there.
    EXPECT_TRUE(QString::fromUtf8(ReadFileBytes(dump)).contains("ErrorsToAllow=9"));
}

TEST(ProgressMonitor, DurationsAndSteps) {
    struct {
        double Ms;
        const char* Long;
        const char* Short;
    } durations[] = {{0, "00:00:00.000", "00:00:00"},
                     {59600, "00:00:59.600", "00:01:00"},
                     {3723004.9, "01:02:03.004", "01:02:03"},
                     {100 * 3600000.0, "100:00:00.000", "100:00:00"}};
    // The long form truncates the milliseconds (3723004.9 gives .004), while the short form rounds
    // to whole seconds (59600 gives 00:01:00). Hours are not capped at 99.
    for (const auto& d : durations) {
        EXPECT_EQ(DurationTextLong(d.Ms), d.Long);
        EXPECT_EQ(DurationTextShort(d.Ms), d.Short);
    }
    struct {
        qint64 Total;
        qint64 Step;
    } steps[] = {{50, 1}, {250, 10}, {9999, 100}, {10000, 100}, {50000, 500}, {500000, 1000}};
    // With 1000 as the second argument, the step grows with the total: 50 gives 1, 250 gives 10,
    // 50000 gives 500 and 500000 gives 1000.
    for (const auto& s : steps) EXPECT_EQ(ProgressStepFor(s.Total, 1000), s.Step) << s.Total;
}
