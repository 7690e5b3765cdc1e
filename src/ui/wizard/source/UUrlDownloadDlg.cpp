/*
 * Runs the URL page. SaveFile starts a TFileDownloader inside a TBackgroundJob. Progress goes from
 * the downloader through a queued monitor and the job's events to TPageProgressMonitor, which
 * draws the bar and labels. While the job runs, FDownloading keeps the page's controls off.
 * DownloadEnded turns them on again, reports any error, and records FDownloaded only for a
 * complete download. Editing the URL or Save To clears FDownloaded, and CanGoNext needs it set and
 * the file present.
 */
#include "ui/wizard/source/UUrlDownloadDlg.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/UFileDownloader.h"
#include "base/UAppFolders.h"
#include "engine/UProgressMonitor.h"
#include "engine/URunEvents.h"
#include "ui/common/UBackgroundJob.h"
#include "ui/common/UErrorReport.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/common/UMessageService.h"

namespace {
// The download's progress on the page's bar (per mille, so large files fit) and its byte
// counts and end text on the labels.
class TPageProgressMonitor : public TProgressMonitor {
public:
    TPageProgressMonitor(QProgressBar* bar, QLabel* bytes, QLabel* message)
        : FBar(bar), FBytes(bytes), FMessage(message) {}
    void SetMax(qint64 total) override {
        // A total that arrives late redraws the position already reached.
        FTotal = total;
        Show(FPosition);
    }
    void Progress(qint64 count) override { Show(count); }
    void Done(qint64 count) override { Show(count); }
    void Clear() override {
        // A total of -1 means unknown until SetMax gives one.
        FTotal = -1;
        FPosition = 0;
        FBar->setValue(0);
        FBytes->clear();
        FMessage->clear();
    }
    void SetMessage(const QString& text) override { FMessage->setText(text); }
    void SetStatusText(const QString& text) override { FMessage->setText(text); }

private:
    void Show(qint64 position) {
        FPosition = position;
        const bool known = FTotal > 0;
        // Example: 512 of 2048 bytes gives 512*1000/2048 = 250 on the 0..1000 bar. Positions past
        // the total are capped at 1000, and an unknown or zero total keeps the bar at 0 and shows
        // only the bytes.
        FBar->setValue(known ? int(qMin<qint64>(1000, position * 1000 / FTotal)) : 0);
        FBytes->setText(known ? QString::number(position) + QStringLiteral(" / ") +
                                    QString::number(FTotal) + QStringLiteral(" bytes")
                              : QString::number(position) + QStringLiteral(" bytes"));
    }
    QProgressBar* FBar;
    QLabel* FBytes;
    QLabel* FMessage;
    qint64 FTotal = -1;
    qint64 FPosition = 0;
};
}  // namespace

TUrlDownloadDlg::TUrlDownloadDlg(QWidget* parent) : TWizardDlg(parent) {
    auto* form = new QFormLayout();
    FUrl = new QLineEdit(this);
    FUrl->setObjectName(QStringLiteral("edtUrl"));
    auto* urlLabel = new QLabel(QStringLiteral("&Url:"), this);
    urlLabel->setBuddy(FUrl);
    form->addRow(urlLabel, FUrl);
    FSaveTo = new TFileNameEdit(TFileNameEdit::fmSaveFile, this);
    FSaveTo->setObjectName(QStringLiteral("edtSaveTo"));
    FSaveTo->SetFilter(QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"));
    FSaveTo->SetDefaultExt(QStringLiteral("txt"));
    FSaveTo->SetDialogTitle(QStringLiteral("Save To"));
    auto* saveToLabel = new QLabel(QStringLiteral("Save &To:"), this);
    saveToLabel->setBuddy(FSaveTo);
    form->addRow(saveToLabel, FSaveTo);
    WorkArea()->addLayout(form);

    auto* buttons = new QHBoxLayout();
    FSaveFile = new QPushButton(QStringLiteral("&Save File"), this);
    FSaveFile->setObjectName(QStringLiteral("btnSaveFile"));
    FStop = new QPushButton(QStringLiteral("S&top"), this);
    FStop->setObjectName(QStringLiteral("btnStop"));
    FStop->setEnabled(false);
    buttons->addWidget(FSaveFile);
    buttons->addWidget(FStop);
    buttons->addStretch(1);
    WorkArea()->addLayout(buttons);

    FBar = new QProgressBar(this);
    FBar->setObjectName(QStringLiteral("pbDownload"));
    // The range matches the per mille values of TPageProgressMonitor.
    FBar->setRange(0, 1000);
    FBar->setValue(0);
    FBar->setTextVisible(false);
    FBar->setAccessibleName(QStringLiteral("Download progress"));
    WorkArea()->addWidget(FBar);
    auto* bytes = new QLabel(this);
    bytes->setObjectName(QStringLiteral("lblBytes"));
    WorkArea()->addWidget(bytes);
    FMessage = new QLabel(this);
    FMessage->setObjectName(QStringLiteral("lblMessage"));
    WorkArea()->addWidget(FMessage);
    WorkArea()->addStretch(1);
    FMonitor = std::make_unique<TPageProgressMonitor>(FBar, bytes, FMessage);
    FJob = new TBackgroundJob(QStringLiteral("The download"), this);
    // The downloader reports to this queued monitor, which hands each call through the job's
    // events to FMonitor, the only one that touches widgets.
    FQueuedMonitor = std::make_unique<TQueuedProgressMonitor>(FMonitor.get(), FJob->Events());
    connect(FJob, &TBackgroundJob::Finished, this, [this] { DownloadEnded(); });

    // textEdited fires only for the user's typing, not for setText, so SetUrl calls UrlEdited
    // itself.
    connect(FUrl, &QLineEdit::textEdited, this, [this] { UrlEdited(); });
    // textChanged also fires on setText, so proposing a file name here clears a finished download
    // too.
    connect(FSaveTo, &QLineEdit::textChanged, this, [this] { ResetDownload(); });
    connect(FSaveFile, &QPushButton::clicked, this, [this] { Guarded([&] { SaveFile(); }); });
    connect(FStop, &QPushButton::clicked, this, [this] { Stop(); });
}

TUrlDownloadDlg::~TUrlDownloadDlg() {
    // A download still running ends before the monitor it reports to goes.
    delete FJob;
    FJob = nullptr;
}

QString TUrlDownloadDlg::Url() const {
    // Surrounding blanks are ignored, so a URL of only spaces counts as empty.
    return FUrl->text().trimmed();
}

QString TUrlDownloadDlg::SaveTo() const {
    return FSaveTo->text().trimmed();
}

QWidget* TUrlDownloadDlg::FirstControl() const {
    return FUrl;
}

void TUrlDownloadDlg::SetUrl(const QString& url) {
    FUrl->setText(url);
    UrlEdited();
}

void TUrlDownloadDlg::LoadSession(const QString& url, const QString& file) {
    ResetDownload();
    FUrl->setText(url);
    FSaveTo->setText(file.isEmpty() ? TFileDownloader::ProposedFileName(url, GetTavrineDataFolder())
                                    : file);
    // FDownloaded is set after Save To's setText, whose textChanged would otherwise clear it
    // again.
    if (!file.isEmpty() && QFileInfo(file).isFile())
        FDownloaded = QFileInfo(file).absoluteFilePath();
}

// A new URL proposes its own file and makes a finished download stale.
void TUrlDownloadDlg::UrlEdited() {
    ResetDownload();
    // An empty URL leaves Save To as it is.
    if (Url().isEmpty()) return;
    FSaveTo->setText(TFileDownloader::ProposedFileName(Url(), GetTavrineDataFolder()));
}

void TUrlDownloadDlg::ResetDownload() {
    // A running download keeps its state and progress; its end is handled by DownloadEnded.
    if (FDownloading) return;
    FDownloaded.clear();
    FMonitor->Clear();
}

void TUrlDownloadDlg::SetDownloading(bool on) {
    FDownloading = on;
    FStop->setEnabled(on);
    // Back, Next and Cancel are off too, so the wizard cannot leave the page while the download
    // runs.
    for (QWidget* control :
         {static_cast<QWidget*>(FSaveFile), static_cast<QWidget*>(BackButton()),
          static_cast<QWidget*>(NextButton()), static_cast<QWidget*>(CancelButton()),
          static_cast<QWidget*>(FUrl), static_cast<QWidget*>(FSaveTo)})
        control->setEnabled(!on);
}

// SaveFile:
// 1. A URL and a file to save to, else the message and the focus on what is missing.
// 2. The download on a thread of its own, with the page's buttons off; its progress
//    reaches the page through the job's events.
// 3. DownloadEnded: the file counts for Next only when complete; a failure is shown.
bool TUrlDownloadDlg::SaveFile() {
    // 1.
    if (FDownloading) return false;
    if (Url().isEmpty()) {
        Messages().Show(QStringLiteral("Please enter URL."));
        FUrl->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (SaveTo().isEmpty()) {
        Messages().Show(QStringLiteral("Please enter the file to save to."));
        FSaveTo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // 2.
    FDownloaded.clear();
    FComplete = false;
    // Each download gets a new downloader. The old one is replaced only here, after the guard
    // against a running download.
    FDownloader = std::make_unique<TFileDownloader>(FQueuedMonitor.get());
    SetDownloading(true);
    TFileDownloader* downloader = FDownloader.get();
    const QString url = Url();
    const QString file = SaveTo();
    // The first action runs on the job's thread and stores Download's result. The second is what
    // Stop runs to end it.
    FJob->Start([this, downloader, url, file] { FComplete = downloader->Download(url, file); },
                [downloader] { downloader->Stop(); });
    return true;
}

void TUrlDownloadDlg::DownloadEnded() {
    // 3.
    SetDownloading(false);
    QString failure;
    try {
        // An error the job caught is rethrown here, and its text becomes the failure.
        FJob->RethrowError();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        // "Download Failed." stays on the page; the reason goes to the user.
        Messages().ShowError(failure);
        FUrl->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Save To could not change while the download ran, so its absolute path is the downloaded
    // file.
    if (FComplete) FDownloaded = QFileInfo(SaveTo()).absoluteFilePath();
    // A failure returns before this line. So the signal reports either a complete download or a
    // false result from Download.
    Q_EMIT DownloadFinished(FComplete);
}

void TUrlDownloadDlg::WaitForDownload() {
    FJob->Wait();
}

void TUrlDownloadDlg::Stop() {
    FJob->Stop();
}

bool TUrlDownloadDlg::StopAfterAsking() {
    return FJob->StopAfterAsking(QStringLiteral("close the wizard"));
}

bool TUrlDownloadDlg::CanGoNext() {
    if (FDownloading) return false;
    if (Url().isEmpty()) {
        Messages().Show(QStringLiteral("Please enter URL."));
        FUrl->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The file is checked on disk again, so one removed after downloading blocks Next.
    if (FDownloaded.isEmpty() || !QFileInfo(FDownloaded).isFile()) {
        Messages().Show(QStringLiteral("Please click \"Save File\" to download the file first."));
        FSaveFile->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}
