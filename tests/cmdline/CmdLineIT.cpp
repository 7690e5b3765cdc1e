#include <gtest/gtest.h>

#include "tests/cmdline/CmdLineTestSupport.h"

// Started with any argument and no display at all, the process runs unattended: it never
// looks for a display, stops at the logon and says so with exit code 2. The key
// "logfile" is found in any letter case.
TEST(CmdLine, AnyArgumentRunsUnattendedWithoutADisplay) {
    TTestDir dir;
    const QString log = dir.File("run.log");
    const TRunResult run = RunTavrine({"check=1", "LogFile=" + log}, dir.Path(), true);
    EXPECT_EQ(run.ExitCode, 2) << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains("display", Qt::CaseInsensitive)) << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains("qt.qpa")) << run.Err.toStdString();
    EXPECT_TRUE(ReadLogFile(log).contains(
        "[error]\tCan not logon Target DB, no cmd params, no ini values."))
        << ReadLogFile(log).toStdString();
}

// What cannot run at all, after a good logon: logged, exit code 2.
TEST(CmdLine, NothingThatCanRunEndsWithExitCode2) {
    TTestDir dir;
    const QString upper = dir.Write("DAILY.LDR", "[Load]\r\nConvertType=TxtToTable\r\n");
    const QString script = dir.Write("script.sql", "select 1 from sysibm.sysdummy1");
    const struct {
        QStringList Args;
        QString Line;
    } cases[] = {
        {{"session=" + upper}, "[error]\tinvalid session file: " + upper},
        {{"session=" + dir.File("missing.ldr")},
         "[error]\tsession file: " + dir.File("missing.ldr") + " not exists."},
        {{"workspace=" + dir.File("missing.tsw")},
         "[error]\tworkspace file: " + dir.File("missing.tsw") + " not exists."},
        {{"source_sql=" + script},
         "[error]\tcan not execute sql file, check your parameter sql/source_sql/dest_sql."},
        {{}, "[error]\tNothing to run: give session=, workspace= or sql="},
        {{"sql=" + dir.File("missing.sql")}, "[error]\texception: "},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString log = dir.File(QString::number(++n) + ".log");
        const TRunResult run = RunTavrine(LogonArgs() + c.Args + QStringList{"logfile=" + log});
        EXPECT_EQ(run.ExitCode, 2) << c.Line.toStdString() << run.Err.toStdString();
        EXPECT_TRUE(ReadLogFile(log).contains(c.Line)) << c.Line.toStdString() << "\n"
                                                       << ReadLogFile(log).toStdString();
    }
}

// A log file that cannot be written ends the run; the reason goes to the error stream.
TEST(CmdLine, UnwritableLogFileEndsTheRunWithExitCode2) {
    TTestDir dir;
    const QString log = dir.File("no/such/folder/run.log");
    const TRunResult run = RunTavrine(
        LogonArgs() + QStringList{"sql=" + dir.Write("s.sql", "select 1"), "logfile=" + log});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.contains(log)) << run.Err.toStdString();
}

// Where it was started, a run tells what went wrong on the error stream, with or without a
// log file: an argument nothing reads, a logon argument of another kind than the one logged
// on to, a failure, a run that failed in part.
TEST(CmdLine, ProblemsAreToldOnTheErrorStream) {
    TTestDir dir;
    const QString script = dir.Write("s.sql", "select 1");
    const QString failing = dir.Write("f.sql", "insert into no_such_table values (1);");
    const struct {
        QStringList Args;
        int ExitCode;
        QString Err;
    } cases[] = {
        {{"sqlite_database=" + dir.File("x.db"), "sql=" + script},
         2,
         "\"sqlite_database\" is a logon of the Sqlite kind, but the run logs on to DB2: use "
         "dbtype=Sqlite."},
        {LogonArgs() + QStringList{"sesion=" + script}, 2, "Unknown argument \"sesion\""},
        {LogonArgs() + QStringList{script}, 2, "is not of the form name=value."},
        {LogonArgs() + QStringList{"session=" + dir.File("missing.ldr")}, 2,
         "session file: " + dir.File("missing.ldr") + " not exists."},
        {LogonArgs() + QStringList{"sql=" + failing}, 1,
         "Part of the run failed: give logfile= to keep the details."},
    };
    for (const auto& c : cases) {
        const TRunResult run = RunTavrine(c.Args, dir.Path());
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Err.toStdString() << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(c.Err)) << c.Err.toStdString() << "\n"
                                             << run.Err.toStdString();
    }
    // The same problem in a run with a log file goes to both.
    const QString log = dir.File("run.log");
    const TRunResult run = RunTavrine(
        {"dbtype=Sqlite", "pg_database=shop", "sql=" + script, "logfile=" + log}, dir.Path());
    EXPECT_EQ(run.ExitCode, 2);
    const QString told = "is a logon of the Postgres kind, but the run logs on to Sqlite";
    EXPECT_TRUE(run.Err.contains(told)) << run.Err.toStdString();
    EXPECT_TRUE(ReadLogFile(log).contains("[error]\tThe argument \"pg_database\" " + told));
}

TEST(CmdLine, FailedLogonEndsWithExitCode2) {
    TTestDir dir;
    const QString log = dir.File("run.log");
    const TRunResult run =
        RunTavrine(Db2TestCmdParams(false, "wrong-password") +
                   QStringList{"sql=" + dir.Write("s.sql", "select 1"), "logfile=" + log});
    EXPECT_EQ(run.ExitCode, 2);
    const QString text = ReadLogFile(log);
    EXPECT_TRUE(text.contains("[error]\tCan not via cmd login database ")) << text.toStdString();
    EXPECT_FALSE(text.contains("start execute sql."));
}

// "sql" runs on the destination database (there is no source database here). A failing
// statement ends the script; what ran before it stays.
TEST(CmdLine, SqlScriptRunsOnTheDestination) {
    TTestDir dir;
    TPgTestServer::Psql("drop table if exists cmdline_sql_run");
    const QByteArray good =
        "create table cmdline_sql_run (id integer, name varchar(20));\r\n"
        "insert into cmdline_sql_run values (1, 'ann');\r\n"
        "insert into cmdline_sql_run values (2, 'bo');\r\n";
    const QString log = dir.File("good.log");
    TRunResult run = RunTavrine(
        LogonArgs() + QStringList{"sql=" + dir.Write("good.sql", good), "logfile=" + log});
    EXPECT_EQ(run.ExitCode, 0) << ReadLogFile(log).toStdString();
    EXPECT_EQ(TPgTestServer::Psql("select count(*) from cmdline_sql_run"), "2");
    const QString text = ReadLogFile(log);
    EXPECT_TRUE(text.contains("[info]\tstart execute sql."));
    EXPECT_TRUE(text.contains("insert into cmdline_sql_run values (2, 'bo');"));
    EXPECT_TRUE(text.contains("[info]\tend execute sql."));

    const QByteArray bad =
        "insert into cmdline_sql_run values (3, 'cy');\n"
        "insert into no_such_table values (4);\n"
        "insert into cmdline_sql_run values (5, 'di');\n";
    const QString badLog = dir.File("bad.log");
    run = RunTavrine(LogonArgs() +
                     QStringList{"dest_sql=" + dir.Write("bad.sql", bad), "logfile=" + badLog});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(TPgTestServer::Psql("select string_agg(id::text, ',' order by id) from "
                                  "cmdline_sql_run"),
              "1,2,3");
    const QString badText = ReadLogFile(badLog);
    EXPECT_TRUE(badText.contains("[error]\texception: ")) << badText.toStdString();
    EXPECT_TRUE(badText.contains("no_such_table"));
    EXPECT_TRUE(badText.contains("[info]\tend execute sql."));
    TPgTestServer::Psql("drop table cmdline_sql_run");
}
