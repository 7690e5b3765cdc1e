// The exception report and the update check offscreen, against an HTTP server on
// 127.0.0.1 that records what it gets: the report posts its fields and a JPEG of the active
// window, leaves the log out when "Include Log" is unticked, and a second error while it is
// open opens no second report; the update check asks at most once a day at start, compares
// versions as dotted numbers also in a decimal-comma locale, and honours "Do not remind me
// again".
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTest>
#include <QThread>

#include "base/UAppConfig.h"
#include "base/UDebugHelper.h"
#include "base/ULogger.h"
#include "diagnostics/UUpdateCheck.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/common/UBackgroundJob.h"
#include "ui/common/UErrorReport.h"
#include "ui/diagnostics/UExceptionReportDlg.h"
#include "ui/mainwindow/UMainForm.h"

namespace {

// Errors reach the real exception report; everything else is recorded.
class TReportsShown : public TMessageRecorder {
public:
    void ShowException(const QString& message) override { TMessageService::ShowException(message); }
};

QString Setting(const char* key) {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvane"))
        .value(QStringLiteral("Tavrine2/") + QLatin1String(key))
        .toString();
}

class DiagnosticsIT : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        ASSERT_TRUE(Server.Ready());
    }
    void TearDown() override {
        TUpdateCheck::WaitForRequests(true);
        for (const char* key : {"ReportHost", "UpdateHost"})
            AppConfig().SetValue(QStringLiteral("General"), QLatin1String(key), QString());
        TUiTest::TearDown();
    }
    // A window of the program that has the focus when the error happens.
    void ShowActiveWindow(QWidget& window) {
        window.setObjectName(QStringLiteral("ActiveWindow"));
        window.resize(320, 200);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    int VersionRequests() const {
        return int(Server.Requests().filter(QStringLiteral("/versioncheck.php")).size());
    }

    TRecordingHttpServer Server;
};

}  // namespace

// The report shows the error in short, the picture of the active window and the log; Send
// posts the fields in order with the picture as a JPEG part, and the answer is shown as
// text. A log that was sent is cleared.
TEST_F(DiagnosticsIT, ReportPostsItsFieldsAndTheScreenshot) {
    AppConfig().SetValue(QStringLiteral("General"), QStringLiteral("ReportHost"), Server.Host());
    Server.SetReportAnswer("<b>Report 42</b> received");
    QLabel window(QStringLiteral("The window in which the error happened"));
    window.setAlignment(Qt::AlignCenter);
    ShowActiveWindow(window);
    GlobalLog()->Info(QStringLiteral("the step before the error"));

    TModalAnswers answers;
    answers.Then(QStringLiteral("ExceptionReportDlg"), [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Error Message");
        EXPECT_EQ(Find<QLabel>(dialog, "lblMessage")->text(), "Memory Error");
        EXPECT_EQ(Find<QLabel>(dialog, "lblFullMessage")->text(),
                  "Access violation at address 0042");
        EXPECT_TRUE(Find<QCheckBox>(dialog, "chkScreenshot")->isChecked());
        EXPECT_FALSE(Find<QLabel>(dialog, "imgScreenshot")->pixmap().isNull());
        EXPECT_TRUE(Find<QPlainTextEdit>(dialog, "memLog")
                        ->toPlainText()
                        .contains("the step before the error"));
        SaveWindowPicture(dialog, "exception-report");
        Click(dialog, "btnSend");
        // It goes on a thread of its own: Cancel meanwhile, Send again afterwards.
        SaveWindowPicture(dialog, "exception-report-sending");
        EXPECT_FALSE(Find<QPushButton>(dialog, "btnSend")->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(dialog, "btnCancelSend")->isEnabled());
        qobject_cast<TExceptionReportDlg*>(dialog)->WaitForSend();
        EXPECT_EQ(Find<QLabel>(dialog, "lblSendState")->text(), "The report was sent.");
        EXPECT_TRUE(Find<QPushButton>(dialog, "btnSend")->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(dialog, "btnCancelSend")->isVisible());
        Click(dialog, "btnClose");
    });
    answers.Then(QStringLiteral("ReportAnswerForm"), [](QDialog* dialog) {
        EXPECT_EQ(Find<QPlainTextEdit>(dialog, "memAnswer")->toPlainText(),
                  "<b>Report 42</b> received");
        dialog->reject();
    });
    TExceptionReportDlg::ShowReport(QStringLiteral("Access violation at address 0042"));
    ASSERT_TRUE(answers.WaitUntilAnswered());

    EXPECT_EQ(Server.ReportPartNames(), (QStringList{"app_name", "os_version", "app_version",
                                                     "info", "msg", "screenshot", "log"}));
    const auto parts = Server.ReportParts();
    EXPECT_EQ(parts["app_name"].Text, "Tavrine2");
    EXPECT_EQ(parts["msg"].Text, "Access violation at address 0042");
    EXPECT_TRUE(parts["info"].Text.startsWith(
        "Exception: Access violation at address 0042\r\n\r\nSystem Info: "));
    EXPECT_TRUE(parts["app_version"].Text.startsWith(TUpdateCheck::FileVersion() + " ("));
    EXPECT_TRUE(parts["screenshot"].IsFile);
    EXPECT_EQ(parts["screenshot"].FileName, "screenshot.jpg");
    EXPECT_EQ(parts["screenshot"].ContentType, "mime/jpeg");
    EXPECT_TRUE(parts["screenshot"].Head.startsWith("ffd8ff"))
        << parts["screenshot"].Head.toStdString();
    EXPECT_TRUE(parts["log"].Text.contains("the step before the error"));
    EXPECT_FALSE(TDebugHelper::GetLogText().contains("the step before the error"));
}

// Unticked, the log is sent empty and stays; an error while the report is open is logged
// and opens no second report; without an active window there is no picture; without a
// report address Send is disabled.
TEST_F(DiagnosticsIT, OneReportAtATimeAndOnlyWhatIsTicked) {
    AppConfig().SetValue(QStringLiteral("General"), QStringLiteral("ReportHost"), Server.Host());
    TReportsShown reports;
    QApplication::setActiveWindow(nullptr);
    GlobalLog()->Info(QStringLiteral("a line that stays"));

    TModalAnswers answers;
    answers.Then(QStringLiteral("ExceptionReportDlg"), [](QDialog* dialog) {
        EXPECT_FALSE(Find<QCheckBox>(dialog, "chkScreenshot")->isChecked());
        Find<QCheckBox>(dialog, "chkLog")->setChecked(false);
        EXPECT_FALSE(Find<QPlainTextEdit>(dialog, "memLog")->isVisible());
        // A second error while the report is open.
        ReportException(QStringLiteral("Second error while the report is open"));
        int reportsOpen = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "ExceptionReportDlg" && window->isVisible()) ++reportsOpen;
        EXPECT_EQ(reportsOpen, 1);
        Click(dialog, "btnSend");
        qobject_cast<TExceptionReportDlg*>(dialog)->WaitForSend();
        Click(dialog, "btnClose");
    });
    answers.ThenReject(QStringLiteral("ReportAnswerForm"));
    ReportException(QStringLiteral("First error"));
    ASSERT_TRUE(answers.WaitUntilAnswered());
    QTest::qWait(200);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    const auto parts = Server.ReportParts();
    EXPECT_EQ(parts["msg"].Text, "First error");
    EXPECT_FALSE(parts["screenshot"].IsFile);
    EXPECT_EQ(parts["screenshot"].Text, "");
    EXPECT_EQ(parts["log"].Text, "");
    const QString log = TDebugHelper::GetLogText();
    EXPECT_TRUE(log.contains("a line that stays"));
    EXPECT_TRUE(log.contains("Second error while the report is open"));

    AppConfig().SetValue(QStringLiteral("General"), QStringLiteral("ReportHost"), QString());
    TExceptionReportDlg dialog(QStringLiteral("no address"), false);
    EXPECT_FALSE(Find<QPushButton>(&dialog, "btnSend")->isEnabled());
}

// At start the server is asked once a day at most, and an answer is shown only when it
// names a greater version; "Check Update" always asks and shows either answer. Versions
// read the same in a locale whose decimal separator is a comma.
TEST_F(DiagnosticsIT, UpdateCheckAsksOnceADayAndComparesVersions) {
    const QLocale locale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime now = QDateTime::currentDateTime();
    auto wait = [] {
        TUpdateCheck::WaitForRequests(false);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    App();
    TMainForm form;

    // No server set: nothing is asked, "Check Update" says so.
    EXPECT_FALSE(TUpdateCheck::StartAutomatic(now));
    Find<QAction>(&form, "actCheckUpdate")->trigger();
    EXPECT_TRUE(Messages->Last().startsWith("No update server is set."))
        << Messages->Last().toStdString();
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvane"))
        .remove("Tavrine2");

    AppConfig().SetValue(QStringLiteral("General"), QStringLiteral("UpdateHost"), Server.Host());
    const QString current = TUpdateCheck::CurrentVersion();
    const QString greater = QString::number(current.section(u'.', 0, 0).toInt()) + u'.' +
                            QString::number(current.section(u'.', 1, 1).toInt() + 1);
    Server.SetVersionAnswer(greater.toUtf8() + "\n");
    {
        // The first start asks and shows the newer version.
        TModalAnswers answers;
        answers.Then(QStringLiteral("NotifyUpdateDlg"), [&](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Upgrade Notify");
            EXPECT_EQ(Find<QLabel>(dialog, "lblHeader")->text(),
                      "Updates are available for Tavrine2, version " + greater);
            EXPECT_EQ(Find<QLabel>(dialog, "lblNotice")->text(),
                      "Please download and install latest version from ");
            Q_EMIT Find<QLabel>(dialog, "lnkPage")->linkActivated(QString());
            SaveWindowPicture(dialog, "update-notify");
            Click(dialog, "btnClose");
        });
        EXPECT_TRUE(TUpdateCheck::StartAutomatic(now));
        wait();
        ASSERT_TRUE(answers.WaitUntilAnswered());
    }
    EXPECT_EQ(Desktop->Opened, QList<QUrl>{QUrl(Server.Host() + "/tavrine2.html")});
    EXPECT_EQ(Server.Requests(), QStringList{"/versioncheck.php?product=Tavrine2&version=" +
                                             TUpdateCheck::FileVersion()});
    EXPECT_EQ(Setting("NotNotifyUpdate"), "False");
    EXPECT_EQ(Setting("CheckUpdateDate"), now.date().toString("yyyyMMdd"));

    // A second start on the same day asks nothing.
    EXPECT_FALSE(TUpdateCheck::StartAutomatic(now.addSecs(60)));
    EXPECT_EQ(VersionRequests(), 1);

    // Two days later it asks again; an answer equal, older or not a version shows nothing.
    for (const char* answer : {"", "0", "abc", "1.9", "3,1"}) {
        Server.SetVersionAnswer(QByteArray(answer).isEmpty() ? current.toUtf8()
                                                             : QByteArray(answer));
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvane"))
            .setValue("Tavrine2/CheckUpdateDate", now.addDays(-2).toString("yyyyMMdd"));
        const int before = VersionRequests();
        EXPECT_TRUE(TUpdateCheck::StartAutomatic(now));
        wait();
        QTest::qWait(50);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << answer;
        EXPECT_EQ(VersionRequests(), before + 1) << answer;
    }

    // "Check Update" shows the latest-version content; "Do not remind me again" is kept.
    {
        TModalAnswers answers;
        answers.Then(QStringLiteral("NotifyUpdateDlg"), [&](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Check Update");
            EXPECT_EQ(Find<QLabel>(dialog, "lblHeader")->text(),
                      "This is the latest version (" + current + ") of Tavrine2");
            EXPECT_TRUE(Find<QLabel>(dialog, "lnkPage")
                            ->text()
                            .contains("/update_news.php?product=Tavrine2"));
            Find<QCheckBox>(dialog, "chkNotRemind")->setChecked(true);
            Click(dialog, "btnClose");
        });
        Find<QAction>(&form, "actCheckUpdate")->trigger();
        wait();
        ASSERT_TRUE(answers.WaitUntilAnswered());
    }
    EXPECT_EQ(Setting("NotNotifyUpdate"), "-1");
    const int before = VersionRequests();
    EXPECT_FALSE(TUpdateCheck::StartAutomatic(now.addDays(5)));
    EXPECT_EQ(VersionRequests(), before);
    QLocale::setDefault(locale);
}

// A report to a server that takes it and never answers: Cancel (a click on it) ends the
// transfer within seconds, the dialog says that nothing was sent, and Send is usable again.
TEST_F(DiagnosticsIT, CancelEndsASendTheServerNeverAnswers) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    AppConfig().SetValue(QStringLiteral("General"), QStringLiteral("ReportHost"),
                         QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
    QLabel window(QStringLiteral("The window in which the error happened"));
    ShowActiveWindow(window);
    qint64 cancelled = -1;
    TModalAnswers answers;
    answers.Then(QStringLiteral("ExceptionReportDlg"), [&](QDialog* dialog) {
        auto* report = qobject_cast<TExceptionReportDlg*>(dialog);
        QTest::mouseClick(Find<QPushButton>(dialog, "btnSend"), Qt::LeftButton);
        QTest::qWait(500);
        EXPECT_TRUE(report->IsSending());
        SaveWindowPicture(dialog, "exception-report-sending");
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(Find<QPushButton>(dialog, "btnCancelSend"), Qt::LeftButton);
        report->WaitForSend();
        cancelled = clock.elapsed();
        EXPECT_EQ(Find<QLabel>(dialog, "lblSendState")->text(),
                  "Sending was cancelled; the report was not sent.");
        EXPECT_TRUE(Find<QPushButton>(dialog, "btnSend")->isEnabled());
        Click(dialog, "btnClose");
    });
    TExceptionReportDlg::ShowReport(QStringLiteral("Access violation at address 0042"));
    ASSERT_TRUE(answers.WaitUntilAnswered());
    EXPECT_GE(cancelled, 0);
    EXPECT_LT(cancelled, 3000);
    EXPECT_TRUE(Messages->Entries.isEmpty()) << Messages->Texts().join(" / ").toStdString();
}

// "Check Update" that cannot reach the server says so, not "This is the latest version".
// A newer version found while an import runs is shown only once it has ended.
TEST_F(DiagnosticsIT, AnUnreachableServerIsToldAndTheNoticeWaitsForARun) {
    App();
    TMainForm form;
    AppConfig().SetValue(QStringLiteral("General"), QStringLiteral("UpdateHost"),
                         QStringLiteral("http://127.0.0.1:1"));
    Find<QAction>(&form, "actCheckUpdate")->trigger();
    TUpdateCheck::WaitForRequests(false);
    QTRY_COMPARE(Messages->Entries.size(), 1);
    EXPECT_EQ(Messages->Entries[0].Kind, "error");
    EXPECT_EQ(Messages->Entries[0].Caption, "Check Update");
    EXPECT_TRUE(Messages->Last().startsWith(
        "The update server could not be reached (http://127.0.0.1:1): "))
        << Messages->Last().toStdString();

    AppConfig().SetValue(QStringLiteral("General"), QStringLiteral("UpdateHost"), Server.Host());
    const QString current = TUpdateCheck::CurrentVersion();
    const QString greater = QString::number(current.section(u'.', 0, 0).toInt() + 1) + ".0";
    Server.SetVersionAnswer(greater.toUtf8());
    std::atomic<bool> stopped{false};
    TBackgroundJob import(QStringLiteral("The import"));
    import.Start(
        [&] {
            while (!stopped) QThread::msleep(5);
        },
        [&] { stopped = true; });
    bool shownAfterRun = false;
    TModalAnswers answers;
    answers.Then(QStringLiteral("NotifyUpdateDlg"), [&](QDialog* dialog) {
        shownAfterRun = !import.IsRunning();
        Click(dialog, "btnClose");
    });
    EXPECT_TRUE(TUpdateCheck::StartAutomatic(QDateTime::currentDateTime()));
    TUpdateCheck::WaitForRequests(false);
    QTest::qWait(300);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no notice while the run goes";
    import.Stop();
    ASSERT_TRUE(answers.WaitUntilAnswered());
    EXPECT_TRUE(shownAfterRun);
}
