// Scheduled tasks in a real crontab (the cron fixture's test user, "crontab -u"): a task
// for a batch file is one marked entry beside lines that stay as they were; its cron line,
// run the way cron runs it ("%" rules, "sh -c", the home folder, no locale), reaches the
// application with its arguments as typed, in its working directory and the locale of the
// session that made it, and a batch file's line runs the import. Replacing keeps one entry,
// a crontab that cannot be installed keeps the old one, deleting two is one change.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <memory>

#include "app/UBatchOptions.h"
#include "app/ULogonBatchFileCreator.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/ULogonOption.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"
#include "tasks/UTaskScheduler.h"
#include "tests/common/TestSupport.h"

namespace {

// Someone else's lines, with a "%" of their own.
const QByteArray Foreign =
    "MAILTO=\"\"\n"
    "# nightly backup, hands off\n"
    "15 1 * * *  /usr/bin/logger 'backup 100\\% done' %stdin text\n"
    "\n";

// The cron line of the task named `name` in a crontab text (the line after its marker).
QByteArray CronLine(const QByteArray& crontab, const QString& name) {
    const QList<QByteArray> lines = crontab.split('\n');
    const QByteArray marker = "# Tavrine2 task: name=\"" + name.toUtf8() + '"';
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].startsWith(marker)) return lines[i + 1];
    return QByteArray();
}

int MarkerCount(const QByteArray& crontab, const QString& name) {
    return int(crontab.count("# Tavrine2 task: name=\"" + name.toUtf8() + '"'));
}

// Runs a cron line as cron does: after the five time fields, "\%" is "%" and "\\" is "\"
// (another backslash stays), and an unescaped "%" ends the command (as Debian's cron was
// seen to do); "/bin/sh -c" runs it in the home folder with cron's small environment (no
// locale, PATH=/usr/bin:/bin).
int RunAsCron(const QByteArray& line) {
    QList<QByteArray> fields = line.simplified().split(' ');
    QByteArray rest = line.trimmed();
    for (int f = 0; f < 5; ++f) rest = rest.mid(rest.indexOf(fields[f]) + fields[f].size());
    QByteArray command;
    bool escaped = false;
    for (const char c : rest) {
        if (escaped && (c == '%' || c == '\\')) {
            command.back() = c;
            escaped = false;
            continue;
        }
        if (!escaped && c == '%') break;
        escaped = !escaped && c == '\\';
        command += c;
    }
    QProcess shell;
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), QDir::homePath());
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("SHELL"), QStringLiteral("/bin/sh"));
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(QDir::homePath());
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QString::fromUtf8(command.trimmed())});
    EXPECT_TRUE(shell.waitForFinished(300000));
    EXPECT_EQ(shell.readAllStandardError(), QByteArray()) << command.constData();
    return shell.exitCode();
}

TTaskTrigger Daily(int hour, int minute) {
    TTaskTrigger trigger;
    trigger.StartTime = QTime(hour, minute);
    return trigger;
}

class CrontabIT : public ::testing::Test {
protected:
    void SetUp() override {
        if (CronTestUser().isEmpty())
            GTEST_SKIP() << "no test user's crontab (the fixture needs root)";
        InstallCronTestCrontab(Foreign);
        Scheduler = std::make_unique<TTaskScheduler>(CronTestUser());
    }
    void TearDown() override { TTaskScheduler::CrontabProgram() = QStringLiteral("crontab"); }

    // A task for an application, scheduled daily at 02:30.
    TTaskItem NewTask(const QString& name, const QString& application,
                      const QString& parameters = QString()) const {
        TTaskItem task = TTaskScheduler::NewTask(name, application, parameters);
        task.SetTrigger(Daily(2, 30));
        return task;
    }

    std::unique_ptr<TTaskScheduler> Scheduler;
    TTestDir Dir;
};

}  // namespace

// The arguments reach the application as they were typed, also with "%", quotes, blanks
// and shell characters in them and in the paths; it runs in its working directory with the
// locale of the session that made the task. "Run" starts the same command.
TEST_F(CrontabIT, ArgumentsReachTheApplicationAsTyped) {
    const QString folder = Dir.Path() + QStringLiteral("/jobs 100% 'sure' \\%d");
    QDir().mkpath(folder);
    const QString script = folder + QStringLiteral("/print args%.sh");
    WriteFileBytes(
        script,
        "#!/bin/sh\n"
        "{ pwd; echo \"$LC_NUMERIC\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; }"
        " > \"$(dirname \"$0\")/out.txt\"\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    qputenv("LC_NUMERIC", "de_DE.UTF-8");
    const TTaskItem task =
        NewTask(QStringLiteral("Print 100% \"args\""), script,
                QStringLiteral("50% \"two words\" it's a\\%b $HOME \"x;y && `id`\" %% \"\" "
                               "c:\\\\dir\\\\ \\\\%\\"));
    qunsetenv("LC_NUMERIC");
    Scheduler->Save(task);

    const QByteArray crontab = CronTestCrontab();
    EXPECT_TRUE(crontab.startsWith(Foreign)) << crontab.constData();
    EXPECT_EQ(MarkerCount(crontab, QStringLiteral("Print 100% \\\"args\\\"")), 1)
        << crontab.constData();
    const QByteArray expected =
        (folder + QStringLiteral("\nde_DE.UTF-8\n[50%]\n[two words]\n[it's]\n"
                                 "[a\\%b]\n[$HOME]\n[x;y && `id`]\n[%%]\n[]\n"
                                 "[c:\\\\dir\\\\]\n[\\\\%\\]\n"))
            .toUtf8();
    const QByteArray line = CronLine(crontab, QStringLiteral("Print 100% \\\"args\\\""));
    ASSERT_FALSE(line.isEmpty()) << crontab.constData();
    EXPECT_EQ(RunAsCron(line), 0);
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("/out.txt")), expected);

    QFile::remove(folder + QStringLiteral("/out.txt"));
    Scheduler->Refresh();
    ASSERT_EQ(Scheduler->Tasks().size(), 1);
    Scheduler->Run(Scheduler->Tasks().first());
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(folder + QStringLiteral("/out.txt")) && clock.elapsed() < 10000)
        QThread::msleep(50);
    QThread::msleep(100);
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("/out.txt")), expected);
}

// A batch file scheduled as a task: one marked entry, the list's schedule text and next
// run; its line run as cron runs it imports the session (the batch file's folder is the
// working directory, where the session finds its data file), and the run is its last run.
TEST_F(CrontabIT, NewTaskForABatchFileRunsTheImport) {
    // The examples in a folder with "%", blanks and "&" in its name, into a SQLite file.
    const QString folder = Dir.Path() + QStringLiteral("/exports 100% & more");
    QDir().mkpath(folder);
    const QString examples =
        qEnvironmentVariable("TAVRINE_SOURCE_DIR") + QStringLiteral("/examples/");
    for (const char* name : {"orders.ldr", "orders.csv", "create_tables_sqlite.sql"})
        ASSERT_TRUE(
            QFile::copy(examples + QLatin1String(name), folder + u'/' + QLatin1String(name)));
    const QString database = folder + QStringLiteral("/shop.db");
    const QStringList logon = {QStringLiteral("dbtype=Sqlite"),
                               QStringLiteral("sqlite_database=") + database};
    QProcess create;
    create.setWorkingDirectory(folder);
    create.start(qEnvironmentVariable("TAVRINE_BINARY"),
                 logon + QStringList{"sql=create_tables_sqlite.sql"});
    ASSERT_TRUE(create.waitForFinished(60000));
    ASSERT_EQ(create.exitCode(), 0) << create.readAllStandardError().toStdString();

    std::unique_ptr<TDBLogonOption> option(
        TDBObjectFactory::CreateDBLogonOption(QStringLiteral("Sqlite")));
    option->LoadFromCmdParams(logon);
    TLogonBatchOptions batch;
    batch.DestLogonOption = option.get();
    batch.ProgramFile = qEnvironmentVariable("TAVRINE_BINARY");
    batch.SessionFile = folder + QStringLiteral("/orders.ldr");
    batch.LogFile = TLogonBatchFileCreator::ProposedLogFile(batch.SessionFile);
    batch.BatchFile = TLogonBatchFileCreator::ProposedBatchFile(batch.SessionFile);
    ASSERT_TRUE(batch.Validate()) << batch.ErrorMessage.toStdString();
    batch.Write();

    const QDateTime before = QDateTime::currentDateTime();
    Scheduler->Save(NewTask(QStringLiteral("Nightly orders"), batch.BatchFile));
    const QByteArray crontab = CronTestCrontab();
    EXPECT_TRUE(crontab.startsWith(Foreign)) << crontab.constData();
    EXPECT_EQ(MarkerCount(crontab, QStringLiteral("Nightly orders")), 1);
    ASSERT_EQ(Scheduler->Tasks().size(), 1);
    const TTaskItem listed = Scheduler->Tasks().first();
    EXPECT_EQ(listed.ApplicationName, batch.BatchFile);
    EXPECT_EQ(listed.WorkingDirectory, folder);
    EXPECT_EQ(listed.Creator, TTaskScheduler::CurrentUserName());
    EXPECT_EQ(listed.ScheduleText(), QStringLiteral("At 02:30 every day"));
    const QDateTime next = listed.NextRunTime(before);
    EXPECT_EQ(next.time(), QTime(2, 30));
    EXPECT_GT(next, before);
    EXPECT_LE(before.secsTo(next), 24 * 60 * 60);
    EXPECT_EQ(listed.StatusText(), QStringLiteral("Has not run"));
    EXPECT_EQ(TTaskItem::RunTimeText(listed.LastRunTime), QStringLiteral("Never"));

    EXPECT_EQ(RunAsCron(CronLine(crontab, QStringLiteral("Nightly orders"))), 0);
    std::unique_ptr<TUniConnection> connection(
        TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
    connection->Database = database;
    connection->Connect();
    TUniQuery query(connection.get());
    query.SetSQL(QStringLiteral("select count(*), sum(order_id) from orders"));
    query.Open();
    EXPECT_EQ(query.Fields(0)->AsString(), QStringLiteral("8"));
    EXPECT_EQ(query.Fields(1)->AsString(), QStringLiteral("8036"));
    EXPECT_TRUE(ReadFileBytes(batch.LogFile).contains("Total Convert Records: 8"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/orders_bad.txt")));

    Scheduler->Refresh();
    ASSERT_EQ(Scheduler->Tasks().size(), 1);
    EXPECT_EQ(Scheduler->Tasks().first().StatusText(), QStringLiteral("Ready"));
    EXPECT_GE(Scheduler->Tasks().first().LastRunTime, before.addSecs(-2));
}

// Saving a task of an existing name replaces its entry, once; a crontab that cannot be
// installed changes nothing (the entry being replaced stays), and says why.
TEST_F(CrontabIT, ReplaceKeepsOneEntryAndAFailedWriteKeepsTheOld) {
    const QString app = Dir.Write(QStringLiteral("a.sh"), "#!/bin/sh\n");
    Scheduler->Save(NewTask(QStringLiteral("Orders"), app));
    TTaskItem weekly = NewTask(QStringLiteral("orders"), app);
    TTaskTrigger trigger = Daily(8, 0);
    trigger.Kind = TTaskTrigger::Weekly;
    trigger.Weekdays = 2 | 32;
    weekly.SetTrigger(trigger);
    Scheduler->Save(weekly, QStringLiteral("Orders"));
    QByteArray crontab = CronTestCrontab();
    EXPECT_EQ(MarkerCount(crontab, QStringLiteral("orders")) +
                  MarkerCount(crontab, QStringLiteral("Orders")),
              1)
        << crontab.constData();
    EXPECT_TRUE(CronLine(crontab, QStringLiteral("orders")).startsWith("0 8 * * 1,5 "))
        << crontab.constData();
    EXPECT_TRUE(crontab.startsWith(Foreign));

    // A crontab program that reads but refuses to install.
    const QString refusing =
        Dir.Write(QStringLiteral("refusing-crontab"),
                  "#!/bin/sh\n"
                  "for a in \"$@\"; do last=$a; done\n"
                  "if [ \"$last\" = -l ]; then exec crontab \"$@\"; fi\n"
                  "echo 'crontab: cannot install: no space left on device' >&2\n"
                  "exit 1\n");
    QFile::setPermissions(refusing, QFile::ReadOwner | QFile::ExeOwner);
    TTaskScheduler::CrontabProgram() = refusing;
    TTaskItem daily = weekly;
    daily.SetTrigger(Daily(1, 0));
    try {
        Scheduler->Save(daily);
        ADD_FAILURE() << "saving succeeded";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("no space left on device")) << e.what();
    }
    EXPECT_THROW(Scheduler->Delete({QStringLiteral("orders")}), std::exception);
    TTaskScheduler::CrontabProgram() = QStringLiteral("crontab");
    EXPECT_EQ(CronTestCrontab(), crontab);
}

// Deleting two tasks is one change; a disabled task stays in the crontab, commented out,
// and shows "Disabled" with no next run.
TEST_F(CrontabIT, DeleteTwoAndDisableOne) {
    const QString app = Dir.Write(QStringLiteral("a.sh"), "#!/bin/sh\n");
    for (const char* name : {"first", "second", "third"})
        Scheduler->Save(NewTask(QLatin1String(name), app));
    EXPECT_EQ(Scheduler->Delete(
                  {QStringLiteral("FIRST"), QStringLiteral("third"), QStringLiteral("none")}),
              (QStringList{"FIRST", "third"}));
    const QByteArray crontab = CronTestCrontab();
    EXPECT_EQ(crontab, Foreign + NewTask(QStringLiteral("second"), app).CrontabLines());

    Scheduler->SetEnabled(QStringLiteral("second"), false);
    EXPECT_TRUE(CronLine(CronTestCrontab(), QStringLiteral("second")).startsWith("#30 2 * * * "));
    Scheduler->Refresh();
    ASSERT_EQ(Scheduler->Tasks().size(), 1);
    const TTaskItem disabled = Scheduler->Tasks().first();
    EXPECT_EQ(disabled.StatusText(), QStringLiteral("Disabled"));
    EXPECT_EQ(disabled.NextRunText(QDateTime::currentDateTime()), QStringLiteral("Never"));
    Scheduler->SetEnabled(QStringLiteral("second"), true);
    EXPECT_EQ(CronTestCrontab(), crontab);
}

// A user without a crontab has no tasks; the first task makes one. A crontab that cannot be
// read at all is an error that says why.
TEST_F(CrontabIT, NoCrontabIsAnEmptyList) {
    QProcess::execute(QStringLiteral("crontab"),
                      {QStringLiteral("-u"), CronTestUser(), QStringLiteral("-r")});
    Scheduler->Refresh();
    EXPECT_TRUE(Scheduler->Tasks().isEmpty());
    const QString app = Dir.Write(QStringLiteral("a.sh"), "#!/bin/sh\n");
    const TTaskItem task = NewTask(QStringLiteral("only"), app);
    Scheduler->Save(task);
    EXPECT_EQ(CronTestCrontab(), task.CrontabLines());

    TTaskScheduler::CrontabProgram() = Dir.File(QStringLiteral("no-such-crontab"));
    try {
        Scheduler->Refresh();
        ADD_FAILURE() << "reading succeeded";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Cannot read the crontab: the program"))
            << e.what();
    }
}
