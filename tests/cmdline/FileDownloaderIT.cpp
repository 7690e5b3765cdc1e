/*
 * Downloads from a python HTTP server on the loopback address with TFileDownloader and checks both
 * what lands on disk and what the progress monitor is told. A complete download creates the
 * missing target folders and reports the full byte count. A 404, a refused connection or a stop
 * leaves the target folder as it was.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "app/UFileDownloader.h"
#include "base/UException.h"
#include "engine/UProgressMonitor.h"
#include "tests/cmdline/CmdLineTestSupport.h"

namespace {
// Keeps what a download shows; can stop the download at its first progress event.
class TRecordingMonitor : public TProgressMonitor {
public:
    // Both start at -2 so that the 0 the failure cases expect cannot be the untouched start value.
    qint64 Max = -2;
    qint64 Position = -2;
    QString Message;
    TFileDownloader* StopOnProgress = nullptr;

    void SetMax(qint64 total) override { Max = total; }
    void Progress(qint64 count) override {
        Position = count;
        // The stop comes at the first progress event, before the 200,000-byte body can finish.
        if (StopOnProgress) StopOnProgress->Stop();
    }
    void Done(qint64 count) override { Position = count; }
    void Clear() override {}
    void SetMessage(const QString& text) override { Message = text; }
    void SetStatusText(const QString&) override {}
};

// Gives the message of the exception Download throws, or empty text if it returned without
// throwing; its bool result is dropped.
QString ErrorOf(TFileDownloader& downloader, const QString& url, const QString& file) {
    try {
        downloader.Download(url, file);
    } catch (const std::exception& e) {
        return ExceptionMessage(e);
    }
    return QString();
}
}  // namespace

TEST(FileDownloader, CompleteDownloadLandsUnderItsNameWithFullProgress) {
    TTestDir served;
    QByteArray body;
    for (int i = 0; i < 20000; ++i) body += "row " + QByteArray::number(i) + ",value\r\n";
    served.Write("data.csv", body);
    THttpTestServer server(served.Path());
    ASSERT_TRUE(server.Ready());

    TTestDir target;
    // Neither folder exists yet, so the download has to create them.
    const QString file = target.File("new/folder/data.csv");
    TRecordingMonitor monitor;
    TFileDownloader downloader(&monitor);
    EXPECT_TRUE(downloader.Download(server.Url("data.csv"), file));
    EXPECT_EQ(ReadFileBytes(file), body);
    EXPECT_EQ(monitor.Max, body.size());
    EXPECT_EQ(monitor.Position, body.size());
    EXPECT_EQ(monitor.Message, "Download Complete.");
    EXPECT_EQ(monitor.UnitText, "bytes");
}

// A failed or stopped download leaves the target as it was (a previous copy stays, no
// partial file appears) and nothing else in its folder.
TEST(FileDownloader, FailedOrStoppedDownloadLeavesTheTargetAlone) {
    TTestDir served;
    served.Write("data.csv", QByteArray(200000, 'x'));
    THttpTestServer server(served.Path());
    ASSERT_TRUE(server.Ready());
    TTestDir target;
    const QString previous = target.Write("previous.csv", "old copy\r\n");
    const QString fresh = target.File("fresh.csv");

    TRecordingMonitor monitor;
    TFileDownloader downloader(&monitor);
    // A 404 aimed at an existing file, whose old bytes are checked again at the end.
    QString error = ErrorOf(downloader, server.Url("missing.csv"), previous);
    EXPECT_TRUE(error.contains("404")) << error.toStdString();
    EXPECT_EQ(monitor.Message, "Download Failed.");
    EXPECT_EQ(monitor.Position, 0);

    // The port was just bound and released, so nothing listens on it and the connection fails.
    error = ErrorOf(downloader, "http://127.0.0.1:" + QString::number(FreeLoopbackPort()) + "/x",
                    fresh);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(monitor.Message, "Download Failed.");

    // A stopped download returns false rather than throwing.
    monitor.StopOnProgress = &downloader;
    EXPECT_FALSE(downloader.Download(server.Url("data.csv"), fresh));
    EXPECT_EQ(monitor.Message, "Download Stopped.");
    EXPECT_EQ(monitor.Position, 0);

    EXPECT_EQ(ReadFileBytes(previous), "old copy\r\n");
    // Hidden files are listed too, so any temporary file left by the three attempts would show
    // here.
    EXPECT_EQ(QDir(target.Path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"previous.csv"});
}
