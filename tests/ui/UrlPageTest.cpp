// The download page of an import from a URL, against a small HTTP server on 127.0.0.1
// started by the test: the proposed file name, a complete download handed to the source
// page without fetching again, a stale download after a change, a failure, Stop, and the
// page's buttons while a download runs.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "base/UAppFolders.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniConnection.h"
#include "session/UConvertSession.h"
#include "session/UConvertTypeOptions.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/WizardTestSupport.h"
#include "ui/common/UBackgroundJob.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/wizard/UConvertSessionViewConfiguration.h"
#include "ui/wizard/execution/USummaryDlg.h"
#include "ui/wizard/frame/UConvertWizardDlg.h"
#include "ui/wizard/source/UUrlDownloadDlg.h"

namespace {

// The test server (tests/fixtures/http_test_server.py) serving the files of a folder.
class THttpServer {
public:
    // Starts the server script under python3, found under the folder named by TAVRINE_SOURCE_DIR,
    // passing the folder to serve and the log path. The first line the process prints is read as
    // its port; if nothing comes within 10 s, or the line is not a number, FPort stays 0.
    explicit THttpServer(const QString& root, const QString& log) : FLog(log) {
        FProcess.start(QStringLiteral("python3"),
                       {qEnvironmentVariable("TAVRINE_SOURCE_DIR") +
                            QStringLiteral("/tests/fixtures/http_test_server.py"),
                        root, log});
        if (FProcess.waitForReadyRead(10000))
            FPort = QString::fromLatin1(FProcess.readLine()).trimmed().toInt();
    }
    // Kills the server and waits up to 5 s for the process to end, so it does not outlive the
    // test.
    ~THttpServer() {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }
    int Port() const { return FPort; }
    QString Url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:") + QString::number(FPort) + path;
    }
    // Reads the log again on each call and returns its non-empty lines. The tests use the count of
    // these lines as the number of requests the server got.
    QStringList Requests() const {
        return QString::fromUtf8(ReadFileBytes(FLog)).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QProcess FProcess;
    QString FLog;
    // Stays 0 until the server reports its port, and SetUp fails on 0.
    int FPort = 0;
};

class UrlPageTest : public TUiTest {
protected:
    // Makes a SQLite file with an orders table and logs on to it. Then it starts the server on the
    // empty site folder and shows a TxtToTable wizard whose source is a URL, so its first page is
    // the download page. An ASSERT here ends the test before its body runs.
    void SetUp() override {
        TUiTest::SetUp();
        App();
        const QString database = Files.File(QStringLiteral("shop.db"));
        std::unique_ptr<TUniConnection> connection(
            TDBObjectFactory::CreateConnection(QStringLiteral("Sqlite")));
        connection->Database = database;
        connection->Connect();
        connection->ExecSQL(QStringLiteral("create table orders (id integer, item text)"));
        connection->Close();
        LogonSqliteFile(database);
        QDir().mkpath(Files.File(QStringLiteral("site")));
        Server = std::make_unique<THttpServer>(Files.File(QStringLiteral("site")),
                                               Files.File(QStringLiteral("requests.log")));
        // A port of 0 means the server printed no usable first line within 10 s.
        ASSERT_GT(Server->Port(), 0) << "the test HTTP server did not start";
        Wizard = std::make_unique<T1To1Wizard>([] {
            auto options = TConvertTypeOptions::CreateFromName(QStringLiteral("TxtToTable"));
            options->SourceStoreType = QStringLiteral("Url");
            return options;
        }());
        Wizard->Create();
        Wizard->Show();
        // Makes the wizard the active window, because the key clicks and focus checks below act on
        // it.
        QApplication::setActiveWindow(Wizard->Dialog());
        Page = Wizard->UrlPage();
        ASSERT_TRUE(Page);
    }
    // Undoes SetUp in reverse order: the wizard first, then the server, then the base class.
    void TearDown() override {
        Wizard.reset();
        Server.reset();
        TUiTest::TearDown();
    }

    // The URL typed as a user does (each key an edit).
    void TypeUrl(const QString& url) {
        auto* edit = Find<QLineEdit>(Page, QStringLiteral("edtUrl"));
        // Clearing first and then sending each character as its own key click means the Save To
        // name is proposed again after every single edit.
        edit->clear();
        QTest::keyClicks(edit, url);
    }
    void SetSaveTo(const QString& path) {
        // The path is set directly, not typed, so no per-key proposal happens here.
        Find<TFileNameEdit>(Page, QStringLiteral("edtSaveTo"))->setText(path);
    }
    QString SaveTo() { return Find<TFileNameEdit>(Page, QStringLiteral("edtSaveTo"))->text(); }
    QString EndText() { return Find<QLabel>(Page, QStringLiteral("lblMessage"))->text(); }
    int Bar() { return Find<QProgressBar>(Page, QStringLiteral("pbDownload"))->value(); }
    // Save File, and the download waited for.
    void SaveFile() {
        Find<QPushButton>(Page, QStringLiteral("btnSaveFile"))->click();
        // Blocks until the download ends, so the checks after SaveFile see its final state. The
        // poll timer in the Stop test fires during this wait.
        Page->WaitForDownload();
    }

    TTestDir Files;
    std::unique_ptr<THttpServer> Server;
    std::unique_ptr<T1To1Wizard> Wizard;
    TUrlDownloadDlg* Page = nullptr;
};

// A trailing slash or an empty path gives "a.txt". A query or fragment is dropped. Only the last
// extension becomes ".txt", so "report.2024.tsv" gives "report.2024.txt".
TEST_F(UrlPageTest, SaveToIsProposedFromTheUrlsLastSegment) {
    const QString folder = GetTavrineDataFolder();
    const struct {
        const char* Url;
        const char* Name;
    } cases[] = {
        {"http://example.test/dir/", "a.txt"},
        {"http://example.test/data.csv?k=1", "data.txt"},
        {"http://example.test", "a.txt"},
        {"https://example.test/x/report.2024.tsv#top", "report.2024.txt"},
    };
    for (const auto& c : cases) {
        TypeUrl(QLatin1String(c.Url));
        EXPECT_EQ(QFileInfo(SaveTo()).fileName(), QLatin1String(c.Name)) << c.Url;
        // absolutePath has no trailing separator, so "/" is added before comparing it with the
        // data folder.
        EXPECT_EQ(QFileInfo(SaveTo()).absolutePath() + u'/', folder) << c.Url;
    }
}

TEST_F(UrlPageTest, EmptyUrlIsRefusedWithFocus) {
    for (const char* button : {"btnSaveFile", "btnNext"}) {
        Messages->Clear();
        // The focus is moved away first, so the check below shows that the refusal itself puts it
        // on edtUrl.
        Find<QWidget>(Page, QStringLiteral("btnCancel"))->setFocus();
        Find<QPushButton>(Page, QLatin1String(button))->click();
        EXPECT_EQ(Messages->Texts(), QStringList{"Please enter URL."}) << button;
        EXPECT_EQ(Wizard->Dialog()->focusWidget(), Find<QWidget>(Page, QStringLiteral("edtUrl")))
            << button;
        // Neither button leaves the page while the URL is empty.
        EXPECT_EQ(Wizard->CurrentPage(), Page);
    }
}

// A complete download: identical bytes, Next hands the file to the source page without a
// second request. A change of URL or Save To afterwards empties the bar and Next asks for
// a new download.
TEST_F(UrlPageTest, CompleteDownloadGoesOnWithoutFetchingAgainAndAChangeMakesItStale) {
    // A header plus rows 1 to 4999, which makes 5000 lines.
    QByteArray body = "id,item\n1,tea\n2,coffee\n";
    for (int i = 3; i < 5000; ++i)
        body += QByteArray::number(i) + ",item " + QByteArray::number(i) + "\n";
    WriteFileBytes(Files.File(QStringLiteral("site/orders.csv")), body);
    const QString target = Files.File(QStringLiteral("orders.txt"));
    // The file is written under site/ but requested under /files/.
    TypeUrl(Server->Url(QStringLiteral("/files/orders.csv")));
    SetSaveTo(target);
    SaveFile();
    EXPECT_EQ(EndText(), "Download Complete.");
    // The test expects 1000, not 100, for a complete download.
    EXPECT_EQ(Bar(), 1000);
    EXPECT_EQ(ReadFileBytes(target), body);
    EXPECT_EQ(Page->DownloadedFile(), QFileInfo(target).absoluteFilePath());
    SaveWindowPicture(Wizard->Dialog(), QStringLiteral("url-page-after-download"));

    Messages->Clear();
    ClickNext(*Wizard);
    // Page 1 is the text source page that follows the download page.
    ASSERT_EQ(Wizard->CurrentPage(), Wizard->Pages().at(1))
        << Messages->Texts().join(" / ").toStdString();
    EXPECT_EQ(Find<TFileNameEdit>(Wizard->Pages().at(1), QStringLiteral("edtDataFile"))->text(),
              QFileInfo(target).absoluteFilePath());
    // Only one request was made, so Next used the downloaded file and did not fetch it again.
    EXPECT_EQ(Server->Requests().size(), 1) << Server->Requests().join(" / ").toStdString();

    // Back on the page, each change makes the download stale.
    const std::function<void()> changes[] = {
        [&] { TypeUrl(Server->Url(QStringLiteral("/files/other.csv"))); },
        [&] { SetSaveTo(Files.File(QStringLiteral("elsewhere.txt"))); },
    };
    ClickBack(*Wizard);
    ASSERT_EQ(Wizard->CurrentPage(), Page);
    // Each round downloads again, which adds one request, before applying its change. This means
    // every change is tested against a fresh, complete download.
    for (const auto& change : changes) {
        TypeUrl(Server->Url(QStringLiteral("/files/orders.csv")));
        SetSaveTo(target);
        SaveFile();
        ASSERT_EQ(EndText(), "Download Complete.");
        // Afterwards the bar is 0, the message is empty and DownloadedFile is empty. Next stays on
        // the page and asks for Save File.
        change();
        EXPECT_EQ(Bar(), 0);
        EXPECT_EQ(EndText(), "");
        EXPECT_TRUE(Page->DownloadedFile().isEmpty());
        Messages->Clear();
        ClickNext(*Wizard);
        EXPECT_EQ(Wizard->CurrentPage(), Page);
        EXPECT_EQ(Messages->Texts(),
                  QStringList{"Please click \"Save File\" to download the file first."});
    }
}

// A saved session keeps the URL; opened again, it shows the download page filled in, and
// with its file there Next goes on without a request.
TEST_F(UrlPageTest, ASessionFromAUrlOpensAtTheDownloadPage) {
    WriteFileBytes(Files.File(QStringLiteral("site/orders.csv")), "id,item\n1,tea\n");
    const QString target = Files.File(QStringLiteral("orders.txt"));
    // The query part "?k=1" must survive the session round trip unchanged.
    const QString url = Server->Url(QStringLiteral("/files/orders.csv?k=1"));
    const QString path = Files.File(QStringLiteral("orders.ldr"));
    TypeUrl(url);
    SetSaveTo(target);
    SaveFile();
    // Goes from the download page to the text page, then to the destination page.
    ClickNext(*Wizard);
    ClickNext(*Wizard);
    ASSERT_EQ(Wizard->CurrentPage(), Wizard->DestPage())
        << Messages->Texts().join(" / ").toStdString();
    PickItem(Find<QComboBox>(Wizard->DestPage(), QStringLiteral("cbbDestTable")),
             QStringLiteral("orders"));
    ClickNext(*Wizard);
    ASSERT_EQ(Wizard->CurrentPage(), static_cast<TWizardDlg*>(Wizard->SummaryPage()))
        << Messages->Texts().join(" / ").toStdString();
    // Collect runs before Save, so the session holds what the pages show when it is written.
    Wizard->ViewConfiguration()->Collect();
    Wizard->Session()->Save(path);
    // The first wizard is destroyed before the session is opened again.
    Wizard.reset();
    // The single request so far is the download above.
    ASSERT_EQ(Server->Requests().size(), 1);

    Messages->Clear();
    // Because the saved target file still exists, Next below goes on with no second request and no
    // message.
    std::unique_ptr<TConvertWizard> loaded = ShowWizardOnSession(path);
    auto* page = dynamic_cast<T1To1Wizard*>(loaded.get())->UrlPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(loaded->CurrentPage(), page);
    EXPECT_EQ(Find<QLineEdit>(page, QStringLiteral("edtUrl"))->text(), url);
    EXPECT_EQ(Find<TFileNameEdit>(page, QStringLiteral("edtSaveTo"))->text(), target);
    ClickNext(*loaded);
    ASSERT_EQ(loaded->CurrentPage(), loaded->Pages().at(1))
        << Messages->Texts().join(" / ").toStdString();
    EXPECT_EQ(Find<TFileNameEdit>(loaded->Pages().at(1), QStringLiteral("edtDataFile"))->text(),
              target);
    EXPECT_EQ(Server->Requests().size(), 1) << Server->Requests().join(" / ").toStdString();
    EXPECT_TRUE(Messages->Entries.isEmpty()) << Messages->Texts().join(" / ").toStdString();
}

TEST_F(UrlPageTest, FailedDownloadStaysOnThePage) {
    const QString target = Files.File(QStringLiteral("missing.txt"));
    // The server has no missing.csv, and the test expects a 404 error in the message.
    TypeUrl(Server->Url(QStringLiteral("/files/missing.csv")));
    SetSaveTo(target);
    SaveFile();
    EXPECT_EQ(EndText(), "Download Failed.");
    // A failed download leaves no file under the Save To name.
    EXPECT_FALSE(QFileInfo::exists(target));
    ASSERT_EQ(Messages->Entries.size(), 1);
    EXPECT_EQ(Messages->Entries.first().Kind, "error");
    EXPECT_TRUE(Messages->Entries.first().Text.contains("404")) << Messages->Last().toStdString();
    Messages->Clear();
    ClickNext(*Wizard);
    EXPECT_EQ(Wizard->CurrentPage(), Page);
}

// While the slow download runs, only Stop is usable and the download is work that runs
// (closing the wizard would ask); Stop leaves no file under the Save To name.
TEST_F(UrlPageTest, StopDuringADownloadLeavesNoFileAndTheButtonsAreOffMeanwhile) {
    const QString target = Files.File(QStringLiteral("slow.txt"));
    TypeUrl(Server->Url(QStringLiteral("/slow")));
    SetSaveTo(target);
    // Checked makes the poll act only once. Running records whether a background job was active
    // during the download. Enabled lists the controls that were usable at that moment.
    struct TSeen {
        bool Checked = false;
        bool Running = false;
        QStringList Enabled;
    } seen;
    QTimer poll;
    // Fires every 20 ms while SaveFile waits for the download.
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Does nothing before the download starts or after the one check has been made.
        if (seen.Checked || !Page->IsDownloading()) return;
        // Also waits until the page shows a byte count, so Stop is clicked only once data is
        // arriving.
        if (Find<QLabel>(Page, QStringLiteral("lblBytes"))->text().isEmpty()) return;
        seen.Checked = true;
        seen.Running = TBackgroundJob::AnyRunning();
        for (const char* name :
             {"btnSaveFile", "btnNext", "btnBack", "btnCancel", "btnStop", "edtUrl", "edtSaveTo"})
            if (Find<QWidget>(Page, QLatin1String(name))->isEnabled())
                seen.Enabled << QLatin1String(name);
        // Clicking Stop ends the download, and with it the wait inside SaveFile.
        Find<QPushButton>(Page, QStringLiteral("btnStop"))->click();
    });
    poll.start();
    SaveFile();
    poll.stop();
    EXPECT_TRUE(seen.Checked);
    EXPECT_TRUE(seen.Running);
    // Of the seven controls checked, only Stop was usable.
    EXPECT_EQ(seen.Enabled, QStringList{"btnStop"});
    EXPECT_EQ(EndText(), "Download Stopped.");
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(Page->DownloadedFile().isEmpty());
    // Afterwards the page is usable again.
    EXPECT_TRUE(Find<QWidget>(Page, QStringLiteral("btnSaveFile"))->isEnabled());
    EXPECT_FALSE(Find<QWidget>(Page, QStringLiteral("btnStop"))->isEnabled());
    // Stopping also ended the background job.
    EXPECT_FALSE(TBackgroundJob::AnyRunning());
}

// While a download runs (Cancel is off then), the close box and Escape ask first: "No"
// keeps the wizard and the download; "Yes" stops the download and closes the wizard.
TEST_F(UrlPageTest, ClosingTheWizardWhileADownloadRunsAsksFirst) {
    TypeUrl(Server->Url(QStringLiteral("/slow")));
    SetSaveTo(Files.File(QStringLiteral("slow.txt")));
    // The button is clicked without waiting, so the test goes on while the download runs.
    Find<QPushButton>(Page, QStringLiteral("btnSaveFile"))->click();
    ASSERT_TRUE(Page->IsDownloading());
    // Two "No" answers: one for close(), one for Escape. That is why the question is shown twice
    // below.
    Messages->Answers = {false, false};
    Wizard->Dialog()->close();
    QTest::keyClick(Wizard->Dialog(), Qt::Key_Escape);
    EXPECT_TRUE(Wizard->Dialog()->isVisible());
    EXPECT_FALSE(Wizard->IsClosed());
    EXPECT_TRUE(Page->IsDownloading());
    EXPECT_EQ(Messages->Texts(),
              QStringList(2, "The download is still running. Stop it and close the wizard?"));
    // A single "Yes": Escape then stops the download and closes the wizard, and no partial file is
    // left.
    Messages->Answers = {true};
    QTest::keyClick(Wizard->Dialog(), Qt::Key_Escape);
    EXPECT_FALSE(Wizard->Dialog()->isVisible());
    EXPECT_TRUE(Wizard->IsClosed());
    EXPECT_FALSE(TBackgroundJob::AnyRunning());
    EXPECT_FALSE(QFileInfo::exists(Files.File(QStringLiteral("slow.txt"))));
}

}  // namespace
