// The progress of the execution page without a database: the monitor on a bar and labels,
// and the progress outputer fed by a converter status.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "engine/UConvertStatus.h"
#include "tests/common/TestSupport.h"
#include "ui/wizard/execution/UGUIProgressMonitor.h"
#include "ui/wizard/execution/UProgressConvertOutputer.h"

namespace {

// Each test builds its own TPage, so the controls a monitor or outputer is attached to are never
// shared between tests.
struct TPage {
    QProgressBar Bar;
    QLabel Status;
    QLabel Percent;
    QLabel Message;
    QPlainTextEdit Output;
};

// With a maximum of 250 and a step of 10, Progress(120) shows 120 on the bar and 120 * 100 / 250 =
// 48 %; Progress(125) falls between steps and leaves the controls as they were.
TEST(GUIProgressMonitor, ShowsProgressAtItsStepsWithPercentAndTimes) {
    TPage page;
    TGUIProgressMonitor monitor;
    monitor.AttachControls(&page.Bar, &page.Status, &page.Percent, &page.Message);
    EXPECT_EQ(monitor.UnitText, "records");
    // StartTick is set just before progress starts, so both Elapsed and Remaining round to
    // 00:00:00 in the expected text.
    monitor.StartTick = TickNow();
    monitor.SetMax(250);
    monitor.SetStep(10);
    monitor.Progress(120);
    EXPECT_EQ(page.Bar.maximum(), 250);
    EXPECT_EQ(page.Bar.value(), 120);
    EXPECT_EQ(page.Percent.text(), "48 %");
    EXPECT_EQ(page.Status.text(),
              "120 records / 250 records    Elapsed: 00:00:00    Remaining: 00:00:00");
    // The status label's tooltip is expected to carry the same full text as the label.
    EXPECT_EQ(page.Status.toolTip(), page.Status.text());
    // Between two steps nothing changes.
    monitor.Progress(125);
    EXPECT_EQ(page.Bar.value(), 120);
    EXPECT_EQ(page.Percent.text(), "48 %");
    // Done sets the bar to the given count whatever the step, so the percent reaches 100 %.
    monitor.Done(250);
    EXPECT_EQ(page.Bar.value(), 250);
    EXPECT_EQ(page.Percent.text(), "100 %");

    monitor.SetMessage(QStringLiteral("Error, please see log."));
    EXPECT_EQ(page.Message.toolTip(), "Error, please see log.");
    // The message colour is checked through the label palette's WindowText role.
    EXPECT_EQ(page.Message.palette().color(QPalette::WindowText), QColor(Qt::blue));
    monitor.AppendStatus(QStringLiteral("Total Records: 7"));
    // Appended text goes after the times, separated by four spaces like the other parts.
    EXPECT_TRUE(page.Status.text().endsWith("Remaining: 00:00:00    Total Records: 7"));
    monitor.Clear();
    EXPECT_EQ(page.Bar.value(), 0);
    // Concatenating the three label texts checks in one comparison that Clear emptied each of
    // them.
    EXPECT_EQ(page.Status.text() + page.Percent.text() + page.Message.text(), "");
}

// An unknown total keeps the bar one ahead of the position and shows "> n".
TEST(GUIProgressMonitor, AnUnknownTotalShowsTheCountSoFar) {
    TPage page;
    TGUIProgressMonitor monitor;
    monitor.AttachControls(&page.Bar, &page.Status, &page.Percent, &page.Message);
    // A negative total marks the maximum as unknown, and the bar's maximum stays 0 until progress
    // arrives.
    monitor.SetMax(-1);
    EXPECT_TRUE(monitor.MaxUnknown);
    EXPECT_EQ(page.Bar.maximum(), 0);
    monitor.Progress(30);
    // Progress(30) raises the maximum to 31, one past the position, so the bar never shows as
    // full; the percent label stays empty.
    EXPECT_EQ(page.Bar.maximum(), 31);
    EXPECT_EQ(page.Bar.value(), 30);
    EXPECT_TRUE(page.Status.text().startsWith("30 records / > 30 records    Elapsed: "));
    EXPECT_EQ(page.Percent.text(), "");
    // Done replaces the guessed maximum with the final count of 42.
    monitor.Done(42);
    EXPECT_EQ(page.Bar.maximum(), 42);
    EXPECT_EQ(page.Bar.value(), 42);
}

TEST(ProgressConvertOutputer, StartSetsTheStepEndTellsRowsTimeAndErrors) {
    TTestDir dir;
    TPage page;
    TConvertStatus status;
    TProgressConvertOutputer outputer;
    outputer.AttachControls(&page.Bar, &page.Status, &page.Output, &page.Percent, &page.Message);
    outputer.FileName = dir.File(QStringLiteral("run.log"));
    outputer.SetStatus(&status);
    outputer.Bind();

    const struct {
        qint64 Total;
        qint64 Step;
    } steps[] = {{50, 1}, {250, 10}, {5000, 100}, {50000, 500}, {500000, 1000}};
    for (const auto& s : steps) {
        status.TotalRows = s.Total;
        status.FireStart();
        EXPECT_EQ(outputer.Monitor()->Step, s.Step) << s.Total;
    }
    // FireStart only chooses the step; the bar itself stays at 0.
    EXPECT_EQ(page.Bar.value(), 0);

    status.TotalRows = 12;
    status.ConvertedRows = 10;
    status.ErrorCount = 2;
    status.StartTick = 1000;
    // The ticks span 2500 - 1000 = 1500, which the end line shows as 00:00:01.500.
    status.EndTick = 2500;
    status.SourceDesc = QStringLiteral("a.csv");
    status.DestDesc = QStringLiteral("S.T");
    status.ErrorText = QStringLiteral("Row 3: bad number");
    status.Message = QStringLiteral("Errors to allow exceeded");
    // FireError runs before FireEnd, so the error line comes before the summary in the output
    // control.
    status.FireError();
    status.FireEnd();
    const QString end = QStringLiteral(
        "10 records,    Elapsed: 00:00:01.500.    a.csv,    S.T.    2 rows can not convert.");
    EXPECT_EQ(page.Status.text(), end);
    EXPECT_EQ(page.Message.text(), "Error, please see log.    Errors to allow exceeded");
    EXPECT_EQ(page.Output.toPlainText(), QStringLiteral("Row 3: bad number\n") + end);
    const QString log = QString::fromUtf8(ReadFileBytes(outputer.FileName));
    // In the log file each line follows a "] " prefix and ends with CR LF, while the output
    // control separates lines with a single line feed.
    EXPECT_TRUE(log.contains(QStringLiteral("] Row 3: bad number\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("] ") + end + QStringLiteral("\r\n")));

    // Clear is expected to empty both the output control and the message label.
    outputer.Clear();
    EXPECT_EQ(page.Output.toPlainText(), "");
    EXPECT_EQ(page.Message.text(), "");
}

}  // namespace
