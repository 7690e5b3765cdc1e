// Passwords of unattended runs kept out of the process list: from a password file named
// in the arguments, from the kind's environment variable, from PostgreSQL's password file;
// the argument itself still works (older batch files) and the log advises against it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/cmdline/CmdLineTestSupport.h"

namespace {
// The logon arguments without their password.
QStringList WithoutPassword(const QStringList& args) {
    QStringList out;
    for (const QString& arg : args)
        if (!arg.section('=', 0, 0).endsWith("password")) out << arg;
    return out;
}

// An environment variable set while it lives (the program started meanwhile inherits it).
struct TEnvironment {
    QByteArray Name;
    TEnvironment(const char* name, const QString& value) : Name(name) {
        qputenv(name, value.toUtf8());
    }
    ~TEnvironment() { qunsetenv(Name.constData()); }
};
}  // namespace

TEST(Password, ComesFromAFileOrTheEnvironmentWhenNotAnArgument) {
    TTestDir dir;
    const QString script = dir.Write("s.sql", "select 1");
    const QString good = dir.Write("pw.txt", TPgTestServer::Password().toUtf8() + "\n");
    const QStringList db2 = WithoutPassword(LogonArgs());
    const QStringList pg = WithoutPassword(PgTestCmdParams());
    const QString right = TPgTestServer::Password();
    const struct {
        const char* What;
        QStringList Args;
        const char* Variable;
        QString Value;
        int ExitCode;
        QString LogLine;
    } cases[] = {
        {"none", db2, "", "", 2, "Can not via cmd login database "},
        {"db2 file", db2 + QStringList{"db2_password_file=" + good}, "", "", 0,
         "The logon's password comes from the password file " + good + "."},
        {"plain file", db2 + QStringList{"password_file=" + good}, "", "", 0, ""},
        {"missing file", db2 + QStringList{"password_file=" + dir.File("none.txt")}, "", "", 2,
         "Cannot read the password file \"" + dir.File("none.txt") + "\" (password_file): "},
        {"db2 variable", db2, "TAVRINE_DB2_PASSWORD", right, 0,
         "The logon's password comes from the environment variable TAVRINE_DB2_PASSWORD."},
        {"argument first", LogonArgs(), "TAVRINE_DB2_PASSWORD", "wrong", 0,
         "A password given as an argument can be seen by other users of this computer"},
        {"pg variable", pg, "TAVRINE_PG_PASSWORD", right, 0, ""},
        {"other kind's variable", pg, "TAVRINE_DB2_PASSWORD", right, 2, ""},
        {"pg file", pg + QStringList{"pg_password_file=" + good}, "", "", 0, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::unique_ptr<TEnvironment> variable;
        if (*c.Variable) variable = std::make_unique<TEnvironment>(c.Variable, c.Value);
        const QString log = dir.File(QString::number(++n) + ".log");
        const TRunResult run = RunTavrine(c.Args + QStringList{"sql=" + script, "logfile=" + log});
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.What << "\n" << ReadLogFile(log).toStdString();
        if (!c.LogLine.isEmpty()) {
            EXPECT_TRUE(ReadLogFile(log).contains(c.LogLine)) << c.What << "\n"
                                                              << ReadLogFile(log).toStdString();
        }
    }
}

// PostgreSQL's password file (PGPASSFILE here): the line that fits host, port, database and
// user; a file that others may read is not used, and the log says why.
TEST(Password, PostgresPasswordFileIsReadWhenOnlyItsOwnerMayReadIt) {
    TTestDir dir;
    const QString script = dir.Write("s.sql", "select 1");
    const QString file = dir.Write(
        "pgpass", ("# host:port:database:user:password\n"
                   "other.host:*:*:*:wrong\n" +
                   TPgTestServer::Host() + ":" + QString::number(TPgTestServer::Port()) + ":" +
                   TPgTestServer::Database() + ":*:" + TPgTestServer::Password() + "\n")
                      .toUtf8());
    const TEnvironment variable("PGPASSFILE", file);
    for (const mode_t mode : {0600, 0644}) {
        ::chmod(QFile::encodeName(file).constData(), mode);
        const QString log = dir.File(QString::number(mode) + ".log");
        const TRunResult run = RunTavrine(WithoutPassword(PgTestCmdParams()) +
                                          QStringList{"sql=" + script, "logfile=" + log});
        EXPECT_EQ(run.ExitCode, mode == 0600 ? 0 : 2) << ReadLogFile(log).toStdString();
        if (mode == 0644) {
            EXPECT_TRUE(ReadLogFile(log).contains("has group or world access and is not used"))
                << ReadLogFile(log).toStdString();
        }
    }
}
