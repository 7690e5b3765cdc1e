// The crontab text as the program changes it: its own entries read back exactly (names
// and paths with quotes, blanks and "%"), other lines kept byte for byte, replacing in
// place and once, what cannot be written refused, and the task defaults.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "tasks/UCrontab.h"
#include "tasks/UTaskScheduler.h"
#include "tests/common/TestSupport.h"

namespace {

TTaskItem Task(const QString& name, const QString& application) {
    TTaskItem task;
    task.Name = name;
    task.Creator = QStringLiteral("ann");
    task.ApplicationName = application;
    task.WorkingDirectory = QStringLiteral("/srv/jobs");
    task.Environment = {QStringLiteral("LANG=de_DE.UTF-8"),
                        QStringLiteral("LC_NUMERIC=de_DE.UTF-8")};
    task.StampFile = QStringLiteral("/home/ann/.local/share/Tavrine2/tasks/0011.lastrun");
    task.CronTime = QStringLiteral("30 2 * * *");
    return task;
}

void ExpectSameTask(const TTaskItem& a, const TTaskItem& b) {
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Creator, b.Creator);
    EXPECT_EQ(a.Comment, b.Comment);
    EXPECT_EQ(a.ApplicationName, b.ApplicationName);
    EXPECT_EQ(a.Arguments, b.Arguments);
    EXPECT_EQ(a.WorkingDirectory, b.WorkingDirectory);
    EXPECT_EQ(a.Environment, b.Environment);
    EXPECT_EQ(a.StampFile, b.StampFile);
    EXPECT_EQ(a.CronTime, b.CronTime);
    EXPECT_EQ(a.Enabled, b.Enabled);
    EXPECT_EQ(a.RawCommand, b.RawCommand);
}

// Someone else's lines: settings, comments, blank lines, a "%" of their own, a line that
// looks like a marker but has no entry after it.
const QByteArray Foreign =
    "MAILTO=\"\"\n"
    "# backups, do not touch\n"
    "\n"
    "*/5 * * * *   /usr/bin/logger  'half 50\\% done' %input\n"
    "  @reboot /usr/local/bin/warm-up\t--fast\n";

}  // namespace

// Names, comments, paths and arguments of every awkward kind come back as they went in.
TEST(CrontabTest, EntriesReadBackExactly) {
    const QList<TTaskItem> tasks = [] {
        TTaskItem plain =
            Task(QStringLiteral("Nightly orders"), QStringLiteral("/srv/jobs/orders.sh"));
        TTaskItem awkward = Task(QStringLiteral("Say \"hi\" \\ 100% 'now'"),
                                 QStringLiteral("/srv/my jobs/100% sure/it's \\%d.sh"));
        awkward.Comment = QStringLiteral("Runs at 50% load; \"quoted\" \\ back");
        awkward.Creator = QStringLiteral("Zoë");
        awkward.WorkingDirectory = QStringLiteral("/srv/my jobs/100% sure");
        awkward.Arguments = {
            QStringLiteral("50% off"), QStringLiteral("it's"),     QStringLiteral("a\\%b"),
            QStringLiteral("$HOME"),   QStringLiteral("x;y && z"), QString(),
            QStringLiteral("%%"),      QStringLiteral("`id`"),     QStringLiteral("c:\\\\dir\\\\"),
            QStringLiteral("\\\\%\\")};
        TTaskItem bare;
        bare.Name = QStringLiteral("bare");
        bare.ApplicationName = QStringLiteral("/bin/true");
        bare.CronTime = QStringLiteral("@reboot");
        bare.Enabled = false;
        return QList<TTaskItem>{plain, awkward, bare};
    }();
    for (const TTaskItem& task : tasks) {
        ASSERT_EQ(task.Check(), QString()) << task.Name.toStdString();
        const QByteArray lines = task.CrontabLines();
        ASSERT_EQ(lines.count('\n'), 2) << lines.constData();
        const qsizetype cut = lines.indexOf('\n') + 1;
        TTaskItem back;
        ASSERT_TRUE(TTaskItem::FromCrontabLines(lines.left(cut), lines.mid(cut), back))
            << lines.constData();
        ExpectSameTask(back, task);
        // Every "%" of the cron line is escaped for cron.
        const QByteArray cronLine = lines.mid(cut);
        for (qsizetype i = cronLine.indexOf('%'); i >= 0; i = cronLine.indexOf('%', i + 1))
            EXPECT_EQ(cronLine.at(i - 1), '\\') << cronLine.constData();
    }
    EXPECT_TRUE(tasks[2].CrontabLines().endsWith("\n#@reboot '/bin/true'\n"));
}

// Parsed and written again unchanged, the text is the same bytes; changes touch only the
// program's entries; a replaced entry keeps its place and stays once.
TEST(CrontabTest, KeepsOtherLinesAndReplacesInPlace) {
    const TTaskItem first = Task(QStringLiteral("first"), QStringLiteral("/srv/jobs/a.sh"));
    const TTaskItem second = Task(QStringLiteral("Second"), QStringLiteral("/srv/jobs/b.sh"));
    const QByteArray strayMarker = "# Tavrine2 task: name=\"stray\"\n";
    // A marker without a cron line after it marks nothing.
    const QByteArray text = Foreign + first.CrontabLines() + "# between\n" + second.CrontabLines() +
                            strayMarker + "# just a note\n";
    TCrontab crontab;
    crontab.Parse(text);
    EXPECT_EQ(crontab.Text(), text);
    ASSERT_EQ(crontab.Tasks().size(), 2);
    // An entry whose command was edited by hand into another form is kept as written, and
    // runs as cron would run it.
    TCrontab strayOnly;
    strayOnly.Parse(strayMarker + "0 1 * * * /bin/true > /dev/null\n");
    ASSERT_EQ(strayOnly.Tasks().size(), 1);
    EXPECT_EQ(strayOnly.Tasks()[0].RawCommand, QStringLiteral("/bin/true > /dev/null"));
    EXPECT_EQ(strayOnly.Tasks()[0].ShellCommand(), QStringLiteral("/bin/true > /dev/null"));

    // Replace "second" (named in another case), add a third, remove the first.
    TTaskItem changed = second;
    changed.CronTime = QStringLiteral("0 8 * * 1,5");
    crontab.Put(changed, QStringLiteral("SECOND"));
    const TTaskItem third = Task(QStringLiteral("third"), QStringLiteral("/srv/jobs/c.sh"));
    crontab.Put(third, QStringLiteral("third"));
    EXPECT_TRUE(crontab.Remove(QStringLiteral("First")));
    EXPECT_FALSE(crontab.Remove(QStringLiteral("nothing")));
    EXPECT_EQ(crontab.Text(), Foreign + "# between\n" + changed.CrontabLines() + strayMarker +
                                  "# just a note\n" + third.CrontabLines());

    // A name twice (copied by hand) becomes one entry, where the first was.
    TCrontab twice;
    twice.Parse(first.CrontabLines() + "# keep\n" + first.CrontabLines());
    TTaskItem renamed = first;
    renamed.Name = QStringLiteral("renamed");
    twice.Put(renamed, QStringLiteral("first"));
    EXPECT_EQ(twice.Text(), renamed.CrontabLines() + "# keep\n");
    // Renaming onto another task's name replaces that one too.
    TCrontab onto;
    onto.Parse(first.CrontabLines() + second.CrontabLines());
    TTaskItem moved = first;
    moved.Name = QStringLiteral("second");
    onto.Put(moved, QStringLiteral("first"));
    ASSERT_EQ(onto.Tasks().size(), 1);
    EXPECT_EQ(onto.Tasks()[0].ApplicationName, first.ApplicationName);

    // A last line without a line break gets one (cron refuses the text otherwise).
    TCrontab open;
    open.Parse("0 1 * * * /bin/true");
    open.Put(third, QString());
    EXPECT_EQ(open.Text(), "0 1 * * * /bin/true\n" + third.CrontabLines());
}

TEST(CrontabTest, RefusesWhatACrontabCannotHold) {
    struct {
        void (*Change)(TTaskItem&);
        const char* Problem;
    } cases[] = {
        {[](TTaskItem& t) { t.Name = QStringLiteral("two\nlines"); },
         "The task's name holds a line break"},
        {[](TTaskItem& t) { t.Comment = QStringLiteral("a\rb"); }, "The task's comment holds"},
        {[](TTaskItem& t) { t.Creator = QStringLiteral("tab\there"); }, "The task's creator holds"},
        {[](TTaskItem& t) { t.Arguments = {QStringLiteral("x\ny")}; },
         "The task's parameters holds"},
        {[](TTaskItem& t) { t.WorkingDirectory = QStringLiteral("/a\x7f"); },
         "The task's working directory"},
        {[](TTaskItem& t) { t.Name = QStringLiteral("  "); }, "Please enter a name for the task."},
        {[](TTaskItem& t) { t.ApplicationName.clear(); }, "Please enter the application to run."},
        {[](TTaskItem& t) { t.ApplicationName = QStringLiteral("orders.sh"); },
         "Please enter the full path of the application"},
        {[](TTaskItem& t) { t.WorkingDirectory = QStringLiteral("jobs"); },
         "Please enter the full path of the working directory"},
        {[](TTaskItem& t) { t.CronTime = QStringLiteral("0 25 * * *"); },
         "Cron cannot read the schedule"},
        {[](TTaskItem& t) { t.Arguments = {QString(990, u'x')}; }, "The task's command is"},
    };
    for (const auto& c : cases) {
        TTaskItem task = Task(QStringLiteral("t"), QStringLiteral("/srv/jobs/a.sh"));
        c.Change(task);
        EXPECT_TRUE(task.Check().startsWith(QLatin1String(c.Problem)))
            << c.Problem << " / " << task.Check().toStdString();
    }
}

// The parameters text splits as a command line does and joins back to the same arguments.
TEST(CrontabTest, ParametersSplitAndJoin) {
    TTaskItem task;
    task.SetParameters(QStringLiteral("-v \"two words\" say\"\"\"hi\"\"\" \"\""));
    EXPECT_EQ(task.Arguments, (QStringList{"-v", "two words", "say\"hi\"", ""}));
    const QStringList arguments = {"plain", "with blank", "q\"uote", "", "tab\there"};
    task.Arguments = arguments;
    TTaskItem again;
    again.SetParameters(task.Parameters());
    EXPECT_EQ(again.Arguments, arguments);
}

// This program's own executable gets the task name as a last argument; anything else only
// the parameters. A new task works in its application's folder, in this session's locale.
TEST(CrontabTest, NewTaskDefaults) {
    TTestDir dir;
    const QString batch = dir.Write(QStringLiteral("daily.sh"), "#!/bin/sh\n");
    const QString own = QCoreApplication::applicationFilePath();
    EXPECT_EQ(
        TTaskScheduler::ArgumentsFor(own, QStringLiteral("-a \"b c\""), QStringLiteral("My task")),
        (QStringList{"-a", "b c", "My task"}));
    EXPECT_EQ(TTaskScheduler::ArgumentsFor(batch, QStringLiteral("-a \"b c\""),
                                           QStringLiteral("My task")),
              (QStringList{"-a", "b c"}));

    qputenv("LC_NUMERIC", "de_DE.UTF-8");
    const TTaskItem task = TTaskScheduler::NewTask(QStringLiteral("Daily"), batch);
    qunsetenv("LC_NUMERIC");
    EXPECT_EQ(task.ApplicationName, batch);
    EXPECT_EQ(task.WorkingDirectory, dir.Path());
    EXPECT_TRUE(task.Arguments.isEmpty());
    EXPECT_EQ(task.Creator, TTaskScheduler::CurrentUserName());
    EXPECT_FALSE(task.Creator.isEmpty());
    EXPECT_TRUE(task.Environment.contains(QStringLiteral("LC_NUMERIC=de_DE.UTF-8")));
    EXPECT_TRUE(task.StampFile.endsWith(QStringLiteral(".lastrun")));
    EXPECT_EQ(task.StampFile, TTaskScheduler::StampFileFor(QStringLiteral("DAILY")));
    EXPECT_NE(task.StampFile, TTaskScheduler::StampFileFor(QStringLiteral("Nightly")));
    EXPECT_EQ(task.StatusText(), QStringLiteral("Has not run"));
    EXPECT_EQ(TTaskItem::RunTimeText(QDateTime()), QStringLiteral("Never"));
}
