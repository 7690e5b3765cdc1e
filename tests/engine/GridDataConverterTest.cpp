#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/UAppConfig.h"
#include "base/UGlobals.h"
#include "engine/UGridDataConverter.h"
#include "engine/UProgressMonitor.h"
#include "engine/URunEvents.h"
#include "session/UConvertItem.h"
#include "session/UConvertMiscOptions.h"
#include "session/UConvertRowsSelectOptions.h"
#include "session/UConvertTypeOptions.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/EngineDoubles.h"
#include "text/UBadFileCreator.h"

namespace {
// One item of a one-file session: rows "rNcM" of the columns a, b, c in memory, a
// recording writer, the real convert item and converter in between.
struct TLoop {
    TTestDir Dir;
    std::unique_ptr<TConvertTypeOptions> Type = TConvertTypeOptions::CreateFromName("TxtToTable");
    TMemorySourceOptions Source;
    TMemoryDestOptions Dest;
    TConvertRowsSelectOptions Rows;
    TConvertMiscOptions Misc;
    TConvertItem Item;
    TGridDataConverter Converter;
    int Starts = 0;
    int Ends = 0;
    QStringList Messages;
    QStringList Errors;  // ErrorText at each OnError

    explicit TLoop(int rowCount) {
        TMemoryReader* reader = Source.Memory();
        reader->Names = {"a", "b", "c"};
        for (int r = 1; r <= rowCount; ++r)
            reader->Rows << QStringList{QString("r%1c0").arg(r), QString("r%1c1").arg(r),
                                        QString("r%1c2").arg(r)};
        reader->BadFileName = Dir.File("data_bad.txt");
        Dest.Writer.Names = reader->Names;
        Item.ConvertTypeOptions = Type.get();
        Item.SourceOptions = &Source;
        Item.DestOptions = &Dest;
        Item.RowsSelectOptions = &Rows;
        Item.MiscOptions = &Misc;
        Converter.SetConvertItem(&Item);
        TConvertStatus* status = Converter.Status();
        status->OnStart = [this](TConvertStatus*) { ++Starts; };
        status->OnEnd = [this](TConvertStatus*) { ++Ends; };
        status->OnMessage = [this](TConvertStatus* s) { Messages << s->Message; };
        status->OnError = [this](TConvertStatus* s) { Errors << s->ErrorText; };
    }
    TMemoryReader* Reader() { return Source.Memory(); }
    TConvertStatus* Status() { return Converter.Status(); }
    QString BadFile() const { return Dir.File("data_bad.txt"); }
    // The bad file's data lines (after the BOM and without a header: the memory reader
    // has none).
    QStringList BadLines() const {
        if (!QFileInfo::exists(BadFile())) return {};
        QString text = QString::fromUtf8(ReadFileBytes(BadFile()));
        text.remove(QChar(0xFEFF));
        return text.split("\r\n", Qt::SkipEmptyParts);
    }
};
}  // namespace

TEST(GridDataConverter, MaxErrorCountStopsAfterTheFirstRowBeyondIt) {
    struct {
        int ErrorsToAllow;
        qint64 ExpectedErrors;
        const char* ExpectedMessage;
    } cases[] = {{50, 51, "Maxinum error count (50) exceeded. "}, {0, 100, ""}};
    for (const auto& c : cases) {
        TLoop loop(100);
        for (auto& row : loop.Reader()->Rows) row[1] = "BAD";
        loop.Misc.ErrorsToAllow = c.ErrorsToAllow;
        EXPECT_TRUE(loop.Converter.Execute());
        EXPECT_EQ(loop.Status()->ErrorCount, c.ExpectedErrors) << c.ErrorsToAllow;
        // The stop message, then the reject log's name.
        QStringList expected;
        if (*c.ExpectedMessage) expected << c.ExpectedMessage;
        expected << "Rejected rows, one line each: " + loop.Dir.File("data_rejects.csv");
        EXPECT_EQ(loop.Messages, expected);
        EXPECT_EQ(loop.BadLines().size(), c.ExpectedErrors);
        EXPECT_EQ(loop.Status()->ConvertedRows, 0);
        // The loop ended normally: the writer's work was ended, the item finished.
        EXPECT_EQ(loop.Dest.Writer.AfterWorkCount, 1);
        EXPECT_EQ(loop.Ends, 1);
        EXPECT_EQ(loop.Reader()->CloseCount, 2);  // once after the source info, once at the end
    }
}

TEST(GridDataConverter, SetValueFailureRejectsTheRowIntoTheBadFile) {
    TLoop loop(10);
    loop.Reader()->Rows[6][2] = "BAD";  // row 7, field 2
    loop.Converter.Execute();
    const TRecordingWriter& writer = loop.Dest.Writer;
    ASSERT_EQ(writer.Written.size(), 9);
    EXPECT_EQ(writer.Written[5][0], "r6c0");
    EXPECT_EQ(writer.Written[6][0], "r8c0");  // row 7 was not written
    EXPECT_EQ(loop.Status()->ErrorCount, 1);
    ASSERT_EQ(loop.Errors.size(), 2);
    EXPECT_EQ(loop.Errors[0], "Set Value Error, at  Row 7, Col: 2 [c], Value: BAD\r\nbad value");
    // The end of the item points at the bad file.
    EXPECT_EQ(loop.Errors[1],
              "On record index 11, Please see the Bad File: " + loop.BadFile() + ".");
    EXPECT_EQ(loop.BadLines(), QStringList({"\"r7c0\",\"r7c1\",\"BAD\""}));
    // A clean end: all rows read, the total follows the converted rows only without errors.
    EXPECT_EQ(loop.Status()->ConvertedRows, 9);
    EXPECT_EQ(loop.Status()->TotalRows, 10);
}

// A record the reader could not read as it stands (a line not valid in the file's
// encoding) is rejected as read: into the bad file, with the reader's message, unwritten.
TEST(GridDataConverter, RecordTheReaderCouldNotReadIsRejectedIntoTheBadFile) {
    TLoop loop(4);
    loop.Reader()->RecordErrors[3] = "Line 4 is not valid UTF-8";
    loop.Converter.Execute();
    const TRecordingWriter& writer = loop.Dest.Writer;
    ASSERT_EQ(writer.Written.size(), 3);
    EXPECT_EQ(writer.Written[2][0], "r4c0");
    EXPECT_EQ(loop.Status()->ErrorCount, 1);
    EXPECT_EQ(loop.Errors.value(0), "Read Data Error, at:  Row 3\r\nLine 4 is not valid UTF-8");
    EXPECT_EQ(loop.BadLines(), QStringList({"\"r3c0\",\"r3c1\",\"r3c2\""}));
    EXPECT_EQ(loop.Status()->ConvertedRows, 3);
}

// A row refused while its values are read (the reader cannot give one: "Out of index") is
// rejected like any other: into the bad file, with what it has, and into the reject log as
// refused at reading; nothing of it is written.
TEST(GridDataConverter, RowRefusedWhileReadingGoesToTheBadFile) {
    // (After the sample rows, which are read before the run.)
    TLoop loop(12);
    loop.Reader()->UnreadableValues[12] = 1;
    loop.Converter.Execute();
    ASSERT_EQ(loop.Dest.Writer.Written.size(), 11);
    EXPECT_EQ(loop.Status()->ErrorCount, 1);
    EXPECT_EQ(loop.BadLines(), QStringList({"\"r12c0\",\"\",\"r12c2\""}));
    const QStringList rejects = QString::fromUtf8(ReadFileBytes(loop.Dir.File("data_rejects.csv")))
                                    .split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(rejects.size(), 2);
    EXPECT_TRUE(rejects[1].contains("\"read\",\"\",\"\",\"Read Data, Out of index: 1\""))
        << rejects[1].toStdString();
    // Every row read is in the table or in the bad file.
    EXPECT_EQ(loop.Dest.Writer.Written.size() + loop.BadLines().size(), 12);
}

// A run without rejected rows leaves neither the bad file nor the reject log of an earlier
// run; the item of a run whose reject log cannot be written says so, naming it and how many
// of its lines it lacks, while its rows are all in the bad file.
TEST(GridDataConverter, RejectLogOfAnEarlierRunGoesAndOneThatCannotBeWrittenIsReported) {
    {
        TLoop loop(3);
        loop.Dir.Write("data_bad.txt", "earlier\r\n");
        loop.Dir.Write("data_rejects.csv", "earlier\r\n");
        loop.Converter.Execute();
        EXPECT_FALSE(QFileInfo::exists(loop.BadFile()));
        EXPECT_FALSE(QFileInfo::exists(loop.Dir.File("data_rejects.csv")));
        EXPECT_TRUE(loop.Errors.isEmpty()) << loop.Errors.join("\n").toStdString();
    }
    {
        TLoop loop(4);
        loop.Reader()->Rows[0][1] = "BAD";
        loop.Reader()->Rows[2][1] = "BAD";
        // The earlier reject log cannot be put aside: this run's cannot be made.
        const QString rejects = loop.Dir.Write("data_rejects.csv", "earlier\r\n");
        loop.Dir.Write("data_rejects.csv.bak/keep", "x");
        EXPECT_TRUE(loop.Converter.Execute());
        EXPECT_EQ(loop.BadLines().size(), 2);
        EXPECT_EQ(loop.Dest.Writer.Written.size(), 2);
        const QString reported = loop.Errors.filter("The reject log ").value(0);
        EXPECT_TRUE(reported.contains(" " + rejects + " could not keep 2 of its lines: "))
            << loop.Errors.join("\n").toStdString();
        EXPECT_TRUE(loop.Messages.filter("Rejected rows, one line each").isEmpty());
        EXPECT_EQ(ReadFileBytes(rejects), QByteArray("earlier\r\n"));
    }
}

// What the reader notes on how it read the source reaches the run's messages.
TEST(GridDataConverter, ReaderNotesBecomeMessages) {
    TLoop loop(3);
    loop.Reader()->Notes[2] = "line 2 was read as Ansi";
    loop.Converter.Execute();
    EXPECT_EQ(loop.Messages, QStringList({"line 2 was read as Ansi"}));
    EXPECT_EQ(loop.Status()->ErrorCount, 0);
}

// Beside the bad file, the reject log lists each rejected row as data a program can read;
// "config.ini" can turn it off.
TEST(GridDataConverter, RejectLogListsEachRejectedRowBesideTheBadFile) {
    for (const bool enabled : {true, false}) {
        AppConfig().SetValue("DBImport", "RejectLog", enabled ? "" : "0");
        TLoop loop(4);
        loop.Reader()->Rows[1][1] = "BAD";
        loop.Reader()->Rows[2][2] = "WRITEFAIL";
        QStringList messages;
        loop.Status()->OnMessage.Add([&](TConvertStatus* s) { messages << s->Message; });
        EXPECT_TRUE(loop.Converter.Execute());
        AppConfig().SetValue("DBImport", "RejectLog", "");
        const QString path = loop.Dir.File("data_rejects.csv");
        EXPECT_EQ(loop.BadLines().size(), 2);  // the bad file as before
        if (!enabled) {
            EXPECT_FALSE(QFileInfo::exists(path));
            continue;
        }
        const QStringList lines =
            QString::fromUtf8(ReadFileBytes(path)).split("\r\n", Qt::SkipEmptyParts);
        EXPECT_EQ(lines,
                  QStringList({"\"source_file\",\"line\",\"record\",\"column_index\",\"field\","
                               "\"value\",\"stage\",\"sqlstate\",\"native_code\",\"message\"",
                               "\"From Memory\",\"\",\"2\",\"1\",\"b\",\"BAD\",\"convert\",\"\","
                               "\"\",\"bad value\"",
                               "\"From Memory\",\"\",\"3\",\"\",\"\",\"\",\"write\",\"\",\"\","
                               "\"write failed\""}));
        EXPECT_TRUE(messages.contains("Rejected rows, one line each: " + path))
            << messages.join("\n").toStdString();
    }
}

TEST(GridDataConverter, FieldsAfterAFailedOneAreNotSet) {
    TLoop loop(1);
    loop.Reader()->Rows[0][1] = "BAD";
    loop.Converter.Execute();
    EXPECT_EQ(loop.Dest.Writer.SetIndexes, QList<int>({0}));
    EXPECT_TRUE(loop.Dest.Writer.Written.isEmpty());
}

TEST(GridDataConverter, WriteErrorListsTheTrimmedValues) {
    TLoop loop(3);
    loop.Reader()->Rows[1] = QStringList{" x ", "WRITEFAIL", ""};
    loop.Converter.Execute();
    EXPECT_EQ(loop.Errors.value(0),
              "Write Data Error, at:  Row 2\r\n"
              "Col: 0  Value: x  Length: 1\r\n"
              "Col: 1  Value: WRITEFAIL  Length: 9\r\n"
              "Col: 2  Value:   Length: 0\r\n"
              "\r\nwrite failed");
    EXPECT_EQ(loop.BadLines().size(), 1);
    EXPECT_EQ(loop.Status()->ConvertedRows, 2);
}

TEST(GridDataConverter, SkipRowsWindow) {
    struct {
        qint64 Skip;
        qint64 Load;
        const char* Error;
        QStringList FirstValues;
    } cases[] = {
        {10, 5, "Error: Skip rows (10) >= Total rows (10)", {}},
        {9, 5, "", {"r10c0"}},
        {2, 3, "", {"r3c0", "r4c0", "r5c0"}},
        // No rows to load is refused: it would import nothing and report success.
        {5, 0, "Error: Rows to convert (0) must be at least 1", {}},
        {0, 0, "Error: Rows to convert (0) must be at least 1", {}},
        {7, 5, "", {"r8c0", "r9c0", "r10c0"}},
    };
    for (const auto& c : cases) {
        TLoop loop(10);
        loop.Rows.LoadRowsType = "Part";
        loop.Rows.SkipRows = c.Skip;
        loop.Rows.LoadRows = c.Load;
        QString error;
        try {
            loop.Converter.Execute();
        } catch (const Exception& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, c.Error) << c.Skip;
        QStringList firstValues;
        for (const auto& row : loop.Dest.Writer.Written) firstValues << row[0];
        EXPECT_EQ(firstValues, c.FirstValues) << c.Skip;
        if (!*c.Error) EXPECT_EQ(loop.Status()->ConvertedRows, c.FirstValues.size()) << c.Skip;
    }
}

TEST(GridDataConverter, FailedGroupInBatchModeCountsAndKeepsItsFailingRows) {
    TLoop loop(10);
    loop.Dest.Writer.BatchMode = true;
    loop.Reader()->Rows[3][1] = "GROUPFAIL";  // rows 4 and 6 in the group 4..6
    loop.Reader()->Rows[5][1] = "GROUPFAIL";
    loop.Reader()->Rows[9][2] = "GROUPFAIL";  // row 10, flushed after the loop
    loop.Converter.Execute();
    EXPECT_EQ(loop.Status()->ErrorCount, 3);
    EXPECT_EQ(loop.Dest.Writer.Written.size(), 7);
    EXPECT_EQ(loop.Status()->ConvertedRows, 7);
    EXPECT_EQ(loop.Errors.value(0), "Group failed\r\ngroup failed");
    // The group's failing rows exactly as the writer gave them.
    EXPECT_EQ(loop.BadLines(),
              QStringList({"r4c0,GROUPFAIL,r4c2", "r6c0,GROUPFAIL,r6c2", "r10c0,r10c1,GROUPFAIL"}));
}

TEST(GridDataConverter, EmptySourceWithAndWithoutNotCreateEmptyExportFile) {
    for (bool notCreate : {true, false}) {
        AppConfig().NotCreateEmptyExportFile = notCreate;
        TLoop loop(0);
        loop.Status()->ConvertedRows = 4;  // left from an earlier item
        loop.Status()->ErrorCount = 2;
        EXPECT_TRUE(loop.Converter.Execute());
        AppConfig().NotCreateEmptyExportFile = false;
        const int runs = notCreate ? 0 : 1;
        EXPECT_EQ(loop.Dest.Writer.BeforeWorkCount, runs) << notCreate;
        EXPECT_EQ(loop.Dest.Writer.AfterWorkCount, runs) << notCreate;
        EXPECT_EQ(loop.Starts, runs) << notCreate;
        EXPECT_EQ(loop.Ends, runs) << notCreate;
        EXPECT_EQ(loop.Status()->ConvertedRows, 0) << notCreate;
        EXPECT_EQ(loop.Status()->ErrorCount, 0) << notCreate;
        EXPECT_EQ(loop.Reader()->CloseCount, 2) << notCreate;
    }
}

TEST(GridDataConverter, ReaderWithMoreRowsThanAnnouncedStopsAtTheAnnouncedCount) {
    TLoop loop(8);
    loop.Reader()->Announced = 5;
    loop.Converter.Execute();
    EXPECT_EQ(loop.Dest.Writer.Written.size(), 5);
    EXPECT_EQ(loop.Status()->TotalRows, 5);
    EXPECT_EQ(loop.Status()->ConvertedRows, 5);
    // Fewer rows than announced: without errors the total follows what was converted.
    TLoop fewer(3);
    fewer.Reader()->Announced = 6;
    fewer.Converter.Execute();
    EXPECT_EQ(fewer.Status()->TotalRows, 3);
}

TEST(GridDataConverter, StopKeepsTheTotalAndStillEndsTheItem) {
    TLoop loop(10);
    loop.Converter.Status()->OnProgress.Add([&](TConvertStatus*) {
        if (loop.Dest.Writer.Written.size() == 3) loop.Converter.Stop();
    });
    loop.Converter.Execute();
    EXPECT_TRUE(loop.Converter.IsStopped());
    EXPECT_EQ(loop.Dest.Writer.Written.size(), 3);
    EXPECT_EQ(loop.Status()->ConvertedRows, 3);
    EXPECT_EQ(loop.Status()->TotalRows, 10);
    EXPECT_EQ(loop.Dest.Writer.AfterWorkCount, 1);
    EXPECT_EQ(loop.Ends, 1);
}

TEST(GridDataConverter, ColumnCheckNeedsAWriteFieldForEveryReadColumn) {
    TLoop accepted(2);
    accepted.Dest.Writer.Names = {"a", "b", "c", "d"};
    EXPECT_NO_THROW(accepted.Converter.Execute());

    TLoop refused(2);
    refused.Dest.Writer.Names = {"a", "b"};
    try {
        refused.Converter.Execute();
        FAIL() << "no column check";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "ReadColumnCount: 3 > WriteColumnCount: 2, SourceOptions.SelectedColumnCount: 3, "
                  "SourceOptions.OriginColumnCount: 3. ");
    }
    // The reader is closed and the writer's work never began.
    EXPECT_EQ(refused.Reader()->CloseCount, 2);
    EXPECT_EQ(refused.Dest.Writer.BeforeWorkCount, 0);
}

TEST(GridDataConverter, FailedEndOfWorkFailsTheItem) {
    TLoop loop(2);
    loop.Dest.Writer.FailAfterWork = "commit failed";
    EXPECT_THROW(loop.Converter.Execute(), Exception);
    EXPECT_EQ(loop.Status()->ErrorText, "On record index 3, commit failed");
    EXPECT_EQ(loop.Ends, 0);
    EXPECT_EQ(loop.Reader()->CloseCount, 2);
}

// Rejected rows that the bad file cannot keep (here it cannot be made: its old copy cannot
// be put aside) fail the item with an error that names the bad file and the count; the run
// never ends pointing at a bad file that lacks them.
TEST(GridDataConverter, RejectedRowsTheBadFileCannotKeepFailTheItem) {
    TLoop loop(10);
    loop.Reader()->Rows[2][1] = "BAD";
    loop.Reader()->Rows[6][2] = "BAD";
    loop.Dir.Write("data_bad.txt", "an earlier run\r\n");
    loop.Dir.Write("data_bad.txt.bak/keep", "x");
    EXPECT_THROW(loop.Converter.Execute(), Exception);
    EXPECT_EQ(loop.Status()->ErrorCount, 2);
    ASSERT_FALSE(loop.Errors.isEmpty());
    EXPECT_TRUE(loop.Errors.last().contains("The bad file " + loop.BadFile() +
                                            " could not keep 2 rejected rows: "))
        << loop.Errors.last().toStdString();
    EXPECT_TRUE(loop.Errors.filter("Please see the Bad File").isEmpty());
    EXPECT_EQ(loop.Ends, 0);
    // The earlier run's bad file is left as it is.
    EXPECT_EQ(ReadFileBytes(loop.BadFile()), QByteArray("an earlier run\r\n"));
}

TEST(GridDataConverter, SelectedColumnsInAnotherOrderReadThroughAWrapper) {
    TLoop all(1);
    all.Source.SelectedNames = {"a", "b", "c"};
    all.Source.SelectedIndexes = {"0", "1", "2"};
    all.Converter.Execute();
    EXPECT_EQ(all.Converter.DataReader(), all.Reader());  // the reader itself

    TLoop some(2);
    some.Source.SelectedNames = {"c", "a"};
    some.Source.SelectedIndexes = {"2", "0"};  // by position, the names check them
    some.Converter.Execute();
    EXPECT_NE(some.Converter.DataReader(), some.Reader());
    EXPECT_EQ(some.Source.SelectedIndexes, QStringList({"2", "0"}));
    EXPECT_EQ(some.Dest.Writer.Written, QList<QStringList>({{"r1c2", "r1c0"}, {"r2c2", "r2c0"}}));
}

namespace {
// An outputer of "the window" that records what reaches it, and on which thread.
struct TRecordingOutputer : TConvertOutputer {
    QStringList Seen;
    QList<qint64> Progress;
    qint64 EndConverted = -1;
    bool OnOneThread = true;
    std::thread::id Thread = std::this_thread::get_id();

    void Note(const QString& what) {
        OnOneThread = OnOneThread && std::this_thread::get_id() == Thread;
        Seen << what;
    }
    void OnStatusError() override { Note("error " + Status()->ErrorText.section(' ', 0, 2)); }
    void OnStatusMessage() override { Note("message"); }
    void OnStatusStart() override { Note("start"); }
    void OnStatusEnd() override {
        Note("end");
        EndConverted = Status()->ConvertedRows;
    }
    void OnStatusProgress() override {
        OnOneThread = OnOneThread && std::this_thread::get_id() == Thread;
        Progress << Status()->ConvertedRows;
    }
};
}  // namespace

// The loop on a thread of its own, its status events through a queued outputer: the
// window's thread sees them in the loop's order (the start first, every rejected row's
// error, the end last, with the end's figures), the progress only at the multiples of the
// step it shows, rising, and far fewer than the rows.
TEST(GridDataConverter, ARunOnAThreadOfItsOwnReportsInOrderOnTheWindowsThread) {
    TLoop loop(20000);
    for (int r = 999; r < 20000; r += 1000) loop.Reader()->Rows[r][1] = "BAD";
    TRecordingOutputer window;
    TRunEvents events;
    std::atomic<bool> woken{false};
    events.Wake = [&] { woken = true; };
    TQueuedConvertOutputer queued(&window, &events);
    queued.SetStatus(loop.Status());
    queued.Bind();
    std::atomic<bool> done{false};
    std::thread run([&] {
        loop.Converter.Execute();
        done = true;
    });
    while (!done) {
        if (woken.exchange(false)) events.Deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.join();
    events.Deliver();
    ASSERT_FALSE(window.Seen.isEmpty());
    EXPECT_EQ(window.Seen.first(), "start");
    EXPECT_EQ(window.Seen.last(), "end");
    EXPECT_EQ(window.Seen.count("error Set Value Error,"), 20)
        << window.Seen.join(" / ").toStdString();
    EXPECT_EQ(window.EndConverted, 19980);
    EXPECT_TRUE(window.OnOneThread);
    const qint64 step = ProgressStepFor(20000, Globals().ProgressStepLimit);
    EXPECT_LE(window.Progress.size(), 20000 / step);
    for (qsizetype i = 0; i < window.Progress.size(); ++i) {
        EXPECT_EQ(window.Progress[i] % step, 0) << window.Progress[i];
        if (i > 0) {
            EXPECT_GT(window.Progress[i], window.Progress[i - 1]);
        }
    }
}

// A stop that comes while the item is being prepared (from the window's thread, before
// the loop began) is not forgotten: no row is written, the item still ends.
TEST(GridDataConverter, AStopBeforeTheLoopBeganEndsItAtOnce) {
    TLoop loop(10);
    loop.Converter.Stop();
    loop.Converter.Execute();
    EXPECT_TRUE(loop.Dest.Writer.Written.isEmpty());
    EXPECT_EQ(loop.Status()->ConvertedRows, 0);
    EXPECT_EQ(loop.Ends, 1);
    EXPECT_EQ(loop.Dest.Writer.AfterWorkCount, 1);
}
