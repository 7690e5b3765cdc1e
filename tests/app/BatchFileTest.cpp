/*
 * Tests batch script creation. TBatchOptions validates the three required paths and writes an
 * executable shell script. TLogonBatchFileCreator puts a logon into the session file and proposes
 * log and script names beside it. One test runs the written script against a helper that prints
 * its working folder, LC_NUMERIC and arguments, so the output shows exactly what the script passed
 * on. TLogonBatchOptions::HidePassword masks password values in parameter labels.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "app/UBatchOptions.h"
#include "app/ULogonBatchFileCreator.h"
#include "base/UIniFile.h"
#include "db/ULogonOption.h"
#include "db/db2/UDB2DBLogonOption.h"
#include "tests/common/TestSupport.h"

TEST(BatchFile, ValidationNamesTheFirstMissingField) {
    const struct {
        const char* Session;
        const char* Log;
        const char* Batch;
        const char* Message;
    } cases[] = {
        {"", "l", "b", "Please enter sessoin file name."},
        {"s", "", "b", "Please enter log file name."},
        {"s", "l", "", "Please enter batch file name."},
    };
    // Each case leaves exactly one field empty and expects the message naming that field.
    for (const auto& c : cases) {
        TBatchOptions options;
        options.SessionFile = c.Session;
        options.LogFile = c.Log;
        options.BatchFile = c.Batch;
        EXPECT_FALSE(options.Validate());
        EXPECT_EQ(options.ErrorMessage, c.Message);
    }
}

// The script hands the paths to the program exactly as they are, whatever characters they
// hold: nothing in a path is run by the shell. It runs in the session file's folder and in
// the locale the session was made in (cron's own is "C"), whatever folder and locale it is
// started from.
TEST(BatchFile, ScriptPassesPathsUnchangedRunsInTheSessionsFolderAndLocale) {
    TTestDir dir;
    // The folder name holds a command substitution; if the shell ever evaluated it, a file named
    // injected would appear, which the checks below rule out.
    QDir().mkpath(dir.File("jobs $(touch injected)"));
    // The helper prints $PWD, $LC_NUMERIC and all arguments, separated by bars, so one output line
    // exposes folder, locale and argument list.
    const QString program = dir.Write("show.sh", "#!/bin/sh\nprintf '%s|%s|%s\\n' \"$PWD\" "
                                                 "\"$LC_NUMERIC\" \"$*\"\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TBatchOptions options;
    options.ProgramFile = program;
    // Locale entries are NAME=value pairs; the second value carries backquotes that must reach the
    // program as literal text.
    options.Locale = {"LANG=de_DE.UTF-8", "LC_NUMERIC=de_DE.UTF-8 `touch injected`"};
    options.SessionFile = dir.File("jobs $(touch injected)/daily `id` \"q\" \\n.ldr");
    options.LogFile = dir.File("daily é.log");
    options.BatchFile = dir.File("daily.sh");
    ASSERT_TRUE(options.Validate());
    options.Write();

    const QByteArray script = ReadFileBytes(options.BatchFile);
    EXPECT_TRUE(script.startsWith("#!/bin/sh\ncd \"")) << script.constData();
    EXPECT_TRUE(script.contains("\nexport LANG=\"de_DE.UTF-8\"\n")) << script.constData();
    // In Qt's flags, 0x0755 is read, write and execute for the user and read and execute for group
    // and others; the mask drops the owner bits.
    EXPECT_EQ(QFile::permissions(options.BatchFile) & 0x0777, QFileDevice::Permissions(0x0755));

    QProcess run;
    QProcessEnvironment cron = QProcessEnvironment::systemEnvironment();
    // Starting with LC_NUMERIC=C from the root folder means the expected output only appears if
    // the script itself changes folder and exports the session's locale.
    cron.insert("LC_NUMERIC", "C");
    run.setProcessEnvironment(cron);
    run.setWorkingDirectory(QDir::rootPath());
    run.start(options.BatchFile, {});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0);
    // Expected line: the session's folder, the literal LC_NUMERIC value with its backquotes, then
    // session= and logfile= with the paths exactly as given.
    EXPECT_EQ(QString::fromLocal8Bit(run.readAllStandardOutput()),
              dir.File("jobs $(touch injected)") + "|de_DE.UTF-8 `touch injected`|session=" +
                  options.SessionFile + " logfile=" + options.LogFile + "\n");
    EXPECT_FALSE(QFile::exists(dir.File("injected")));
    EXPECT_FALSE(QFile::exists(QDir::root().filePath("injected")));

    // A folder that is gone ends the script before the program runs.
    QDir(dir.File("jobs $(touch injected)")).removeRecursively();
    run.start(options.BatchFile, {});
    ASSERT_TRUE(run.waitForFinished(30000));
    // With the folder removed, the script exits with code 2 and prints nothing, so the helper
    // never ran.
    EXPECT_EQ(run.exitCode(), 2);
    EXPECT_TRUE(run.readAllStandardOutput().isEmpty());
}

// The logon goes into the session file, enciphered; the script holds no logon value.
TEST(BatchFile, LogonTravelsInTheSessionFileNotInTheScript) {
    TTestDir dir;
    const QString session = dir.Write("daily.ldr", "[Load]\r\nConvertType=TxtToTable\r\n");
    TDB2DBLogonOption logon;
    logon.Username = "loader";
    logon.Password = "s3cret-pw";
    logon.Database = "SALES";
    logon.Protocol = "TCPIP";
    logon.Hostname = "db.example";
    logon.Port = "50000";
    TLogonBatchFileCreator creator;
    creator.SetDestLogonOption(&logon);
    // The proposed script lies beside the session with a .sh extension, as the proposal test below
    // pins down.
    const QString batch = TLogonBatchFileCreator::ProposedBatchFile(session);
    QString error;
    ASSERT_TRUE(creator.MakeBatchFile(session, TLogonBatchFileCreator::ProposedLogFile(session),
                                      batch, &error))
        << error.toStdString();

    // The raw bytes lack the password, yet LoadFromIni on TargetDB returns it. ConvertType
    // survives the rewrite, and no SourceDB section appears since only a destination logon was
    // set.
    EXPECT_FALSE(ReadFileBytes(session).contains("s3cret-pw"));
    TIniFile ini(session);
    EXPECT_EQ(ini.ReadString("Load", "ConvertType", ""), "TxtToTable");
    EXPECT_FALSE(ini.SectionExists("SourceDB"));
    TDB2DBLogonOption loaded;
    loaded.LoadFromIni(session, "TargetDB");
    EXPECT_EQ(loaded.Password, "s3cret-pw");
    EXPECT_EQ(loaded.Username, "loader");
    EXPECT_EQ(loaded.Database, "SALES");

    const QByteArray script = ReadFileBytes(batch);
    // No logon value may appear in the script; it carries only paths, such as the quoted log file
    // derived from the session name.
    for (const char* value : {"s3cret-pw", "loader", "SALES", "db.example"})
        EXPECT_FALSE(script.contains(value)) << value;
    EXPECT_TRUE(script.contains("logfile=\"" + dir.File("daily.log").toUtf8() + "\""));

    // Validation of the logon comes first.
    logon.Password.clear();
    // Even with placeholder log and batch names the call fails, and the error text comes from the
    // logon's own check.
    EXPECT_FALSE(creator.MakeBatchFile(session, "l", "b", &error));
    EXPECT_EQ(error, "Please enter Password.");
}

TEST(BatchFile, ProposedNamesReplaceTheFileExtensionOnly) {
    EXPECT_EQ(TLogonBatchFileCreator::ProposedLogFile("/jobs/daily.ldr"), "/jobs/daily.log");
    EXPECT_EQ(TLogonBatchFileCreator::ProposedBatchFile("/jobs/daily.ldr"), "/jobs/daily.sh");
    // Only the file's last extension is replaced: a folder named a.ldr stays, and a name without
    // an extension gets .sh appended.
    EXPECT_EQ(TLogonBatchFileCreator::ProposedLogFile("/a.ldr/daily.ldr"), "/a.ldr/daily.log");
    EXPECT_EQ(TLogonBatchFileCreator::ProposedBatchFile("/jobs/daily"), "/jobs/daily.sh");
}

TEST(BatchFile, ParameterLabelsHideThePassword) {
    const std::pair<const char*, const char*> cases[] = {
        {R"( db2_username="u" db2_password="pw" db2_server="S")",
         R"( db2_username="u" db2_password="******" db2_server="S")"},
        {R"( db2_password="a\"b" x="1")", R"( db2_password="******" x="1")"},
        {R"( db2_password="" x="1")", R"( db2_password="******" x="1")"},
        {R"( db2_password="open)", R"( db2_password="******)"},
        {R"( db2_username="u")", R"( db2_username="u")"},
    };
    // The password value up to its closing unescaped quote becomes six asterisks: an escaped quote
    // stays inside the value, an empty value is masked too, an unterminated one is masked to the
    // end, and labels without a password pass unchanged.
    for (const auto& [params, shown] : cases)
        EXPECT_EQ(TLogonBatchOptions::HidePassword(params), shown) << params;

    TDB2DBLogonOption logon;
    logon.Username = "u";
    logon.Password = "pw";
    TLogonBatchOptions options;
    options.DestLogonOption = &logon;
    // The destination labels already show the password masked; with no source logon set, the
    // source labels are empty.
    EXPECT_TRUE(options.GetDestParams().contains("db2_password=\"******\""));
    EXPECT_FALSE(options.GetDestParams().contains("pw\""));
    EXPECT_EQ(options.GetSourceParams(), "");
}
