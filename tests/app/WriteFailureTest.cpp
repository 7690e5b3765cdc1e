// A write that fails says why, as the system says it: on a full disk "No space left on
// device", also where the disk fills up in the middle of a write (which takes part of the
// bytes and sets no error of its own).
#include <gtest/gtest.h>

#include <functional>

#include "app/UBatchOptions.h"
#include "base/UException.h"
#include "base/UIniFile.h"
#include "base/ULogger.h"
#include "tests/common/SmallDisk.h"
#include "tests/common/TestSupport.h"
#include "text/UTextFile.h"
#include "text/UTxtWriter.h"

TEST(WriteFailure, EveryWriterSaysTheDiskIsFull) {
    // More than the one page left free: the write begins and is cut off.
    const QString text(20000, u'x');
    const struct {
        const char* What;
        std::function<void(const QString& path)> Write;
    } cases[] = {
        {"session file",
         [&](const QString& path) { TIniFile(path).WriteString("Load", "K", text); }},
        {"SQL file",
         [&](const QString& path) {
             TTextFileEncoding encoding = TTextFileEncoding::Utf8;
             TTextFile::Write(path, text, encoding);
         }},
        {"log file", [&](const QString& path) { AppendLineToFile(path, text); }},
        {"bad file",
         [&](const QString& path) {
             TTxtWriter writer;
             writer.SetEncoding("UTF-8 + BOM");
             writer.SetFieldNames({"a"});
             writer.SetSourceFieldNames({"a"});
             writer.SetFileName(path);
             writer.BeforeWork();
             for (int i = 0; i < 10; ++i) {
                 writer.NewRecord();
                 writer.SetValue(0, text);
                 writer.Write();
             }
             writer.AfterWork();
         }},
        {"batch file",
         [&](const QString& path) {
             TBatchOptions batch;
             batch.SessionFile = "/jobs/" + text + ".ldr";
             batch.LogFile = "/jobs/daily.log";
             batch.BatchFile = path;
             batch.Write();
         }},
    };
    for (const auto& c : cases) {
        TSmallDisk disk(64 * 1024);
        if (!disk.Ready()) GTEST_SKIP() << "a file system of its own needs the right to mount";
        disk.Fill(4096);
        QString message;
        try {
            c.Write(disk.File("out"));
        } catch (const Exception& e) {
            message = e.Message();
        }
        EXPECT_TRUE(message.contains("No space left on device"))
            << c.What << ": " << message.toStdString();
    }
}
