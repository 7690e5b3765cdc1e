// Session files that cannot run as they stand are refused before anything runs, naming
// what they lack; what a session file holds is read whatever else it lacks.
#include <gtest/gtest.h>

#include "tests/cmdline/CmdLineTestSupport.h"

namespace {
// The text of a session file without the lines that start with one of `keys` (each with
// its "="), or cut after the line that starts with `cutAfter`.
QByteArray Without(const QByteArray& text, const QList<QByteArray>& keys,
                   const QByteArray& cutAfter = {}) {
    QByteArray out;
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty()) continue;
        bool dropped = false;
        for (const QByteArray& key : keys) dropped = dropped || line.startsWith(key + '=');
        if (!dropped) out += line + '\n';
        if (!cutAfter.isEmpty() && line.startsWith(cutAfter)) break;
    }
    return out;
}
}  // namespace

// Random bytes, an empty file, a folder session without its folder (or naming one that is
// not there), a session cut short: exit code 2, the log names what is missing, nothing is
// imported.
TEST(SessionFile, SessionThatLacksWhatARunNeedsIsRefusedNamingIt) {
    TExampleCopy examples("sf1_");
    examples.CreateTables();
    const QByteArray orders = ReadFileBytes(examples.File("orders.ldr"));
    const QByteArray readings = ReadFileBytes(examples.File("readings.ldm"));
    QByteArray noise;
    for (int i = 0; i < 512; ++i) noise += char((i * 131 + 17) % 256);
    const struct {
        const char* Name;
        QByteArray Text;
        const char* Missing;
    } cases[] = {
        {"noise.ldm", noise, "it has no section [Load]"},
        {"empty.ldm", "", "it has no section [Load]"},
        {"noise.ldr", noise, "it has no section [Load]"},
        {"nofolder.ldm", Without(readings, {"DataFolder"}), "it lacks the key \"DataFolder\""},
        {"gone.ldm", Without(readings, {}).replace("DataFolder=incoming", "DataFolder=gone"),
         "its folder \"gone\" (key \"DataFolder\") is not there"},
        {"cut.ldm", Without(readings, {}, "SourceDelimiter"), "it lacks the key \"SourceHeader\""},
        {"cut.ldr", Without(orders, {}, "DestTable"), "it lacks the key \"DestFields\""},
        {"nofile.ldr", Without(orders, {"SourceFile"}), "it lacks the key \"SourceFile\""},
        {"nodelimiter.ldr", Without(orders, {}).replace("SourceDelimiter=;", "SourceDelimiter="),
         "its key \"SourceDelimiter\" has no value"},
    };
    for (const auto& c : cases) {
        examples.Write(c.Name, c.Text);
        const QString log = examples.File(QString(c.Name) + ".log");
        const TRunResult run =
            RunTavrine(LogonArgs() + QStringList{"session=" + QString(c.Name), "logfile=" + log},
                       examples.Path());
        EXPECT_EQ(run.ExitCode, 2) << c.Name;
        const QString text = ReadLogFile(log);
        EXPECT_TRUE(text.contains("Cannot run the session file " + QString(c.Name) + ": " +
                                  c.Missing + "."))
            << c.Name << "\n"
            << text.toStdString();
    }
    EXPECT_EQ(TPgTestServer::Psql("select count(*) from " + examples.Table("orders")), "0");
    EXPECT_EQ(TPgTestServer::Psql("select count(*) from " + examples.Table("readings")), "0");
}

// A folder session written without the column choice ("Columns", "SelectedColumnNames",
// "MapColumns") still reads its delimiter, quote, header and column count: the rows go in
// as in the full session, and no header line becomes a row.
TEST(SessionFile, FolderSessionWithoutColumnChoiceReadsItsSourceKeys) {
    TExampleCopy examples("sf2_");
    examples.CreateTables();
    examples.SetKey("readings.ldm", "MoveFiles", "0");
    examples.Write("readings.ldm", Without(ReadFileBytes(examples.File("readings.ldm")),
                                           {"Columns", "SelectedColumnNames", "MapColumns"}));
    const QString log = examples.File("run.log");
    const TRunResult run = RunTavrine(
        LogonArgs() + QStringList{"session=readings.ldm", "logfile=" + log}, examples.Path());
    EXPECT_EQ(run.ExitCode, 0) << ReadLogFile(log).toStdString();
    const QString table = examples.Table("readings");
    EXPECT_EQ(TPgTestServer::Psql("select count(*) from " + table), "7");
    EXPECT_EQ(TPgTestServer::Psql("select count(*) from " + table + " where station = 'station'"),
              "0");
    EXPECT_EQ(TPgTestServer::Psql("select station, temperature, humidity from " + table +
                                  " where station = 'S-02' order by read_at limit 1"),
              "S-02|-1.50|90");
}
