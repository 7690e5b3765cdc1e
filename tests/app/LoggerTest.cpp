/*
 * Tests the logging layer. A TLogger sends each line, prefixed by its level, to every added
 * appender whose threshold that level reaches. TRecordingAppender collects tagged lines in one
 * shared list so that delivery and its order are visible. Further tests cover the level prefixes,
 * the case-insensitive logger registry, the file appender's line format and the memory appender's
 * trimming.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "base/ULogger.h"
#include "tests/common/TestSupport.h"

namespace {
// Tag tells the appenders apart within the one shared list; Sink points at a list owned by the
// test.
struct TRecordingAppender : TLogAppender {
    explicit TRecordingAppender(QStringList* sink, QString tag) : Sink(sink), Tag(std::move(tag)) {}
    void Append(const QString& line) override { *Sink << Tag + u':' + line; }
    QStringList* Sink;
    QString Tag;
};
}  // namespace

TEST(Logger, LevelsReachAppendersAtOrAboveTheirThreshold) {
    QStringList seen;
    TRecordingAppender memory(&seen, "mem"), file(&seen, "file");
    memory.SetLevelDebug();
    file.SetLevelError();
    TLogger logger("test");
    logger.AddAppender(&memory);
    logger.AddAppender(&file);
    logger.Info("i");
    logger.Error("e");
    // Info reaches only the debug-level appender; Error reaches both, in the order they were
    // added.
    EXPECT_EQ(seen, QStringList({"mem:[info]\ti", "mem:[error]\te", "file:[error]\te"}));
}

TEST(Logger, PrefixesOfEveryLevel) {
    EXPECT_EQ(LogLevelPrefix(0), "[debug]\t");
    EXPECT_EQ(LogLevelPrefix(1), "[info]\t");
    EXPECT_EQ(LogLevelPrefix(2), "[warn]\t");
    EXPECT_EQ(LogLevelPrefix(3), "[error]\t");
    EXPECT_EQ(LogLevelPrefix(4), "[fatal]\t");
    // Levels outside 0 to 4, above or below, fall back to the debug prefix.
    EXPECT_EQ(LogLevelPrefix(7), "[debug]\t");
    EXPECT_EQ(LogLevelPrefix(-1), "[debug]\t");
}

TEST(Logger, RegistryIgnoresLetterCase) {
    EXPECT_EQ(TLog::GetLogger("GLOBAL"), TLog::GetGlobalLogger());
    EXPECT_EQ(TLog::GetLogger("CmdLine"), TLog::GetLogger("cmdline"));
    EXPECT_NE(TLog::GetLogger("cmdline"), TLog::GetGlobalLogger());
}

TEST(Logger, FileAppenderCreatesTheFileAndStampsLines) {
    TTestDir dir;
    const QString path = dir.File("new.log");
    TFileLogAppender appender(path);
    appender.Append("[info]\thello");
    const QByteArray content = ReadFileBytes(path);
    // "[yyyy-mm-dd hh:mm:ss:zzz] " + text + CR LF
    ASSERT_EQ(content.size(), 26 + 12 + 2);
    EXPECT_TRUE(QString::fromUtf8(content).contains(
        QRegularExpression("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}\\] \\[info\\]\thello\r\n$")));
    // An appender with an empty path writes nowhere and does not throw.
    TFileLogAppender none("");
    EXPECT_NO_THROW(none.Append("nothing"));
}

TEST(Logger, FileThatCannotBeOpenedRaises) {
    EXPECT_ANY_THROW(AppendLineToFile("/nonexistent-folder/x.log", "x"));
}

TEST(Logger, MemoryAppenderTrimsOnEvery1001stLine) {
    TMemoryLogAppender memory;
    memory.MaxChars = 1024;
    for (int i = 1; i <= 1000; ++i) memory.Append(QString("line %1").arg(i));
    // After 1000 lines the text exceeds MaxChars, because trimming runs only on every 1001st
    // append.
    EXPECT_GT(memory.GetText().size(), 1024);
    memory.Append("line 1001");
    QString text = memory.GetText();
    // The check cuts the text to exactly MaxChars, keeps the newest end, marks the cut with
    // leading dots, and every line ends in CR LF.
    EXPECT_EQ(text.size(), 1024);
    EXPECT_TRUE(text.startsWith("......"));
    EXPECT_TRUE(text.endsWith("line 1001\r\n"));
    // Later lines are added on top until the next check.
    for (int i = 1002; i <= 2001; ++i) memory.Append(QString("line %1").arg(i));
    EXPECT_GT(memory.GetText().size(), 1024);
    memory.Append("line 2002");  // the 1,001st line since the last check
    EXPECT_EQ(memory.GetText().size(), 1024);
}
