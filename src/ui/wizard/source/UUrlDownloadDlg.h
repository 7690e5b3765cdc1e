#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "ui/wizard/frame/UWizardDlg.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TBackgroundJob;
class TFileDownloader;
class TQueuedProgressMonitor;
class TFileNameEdit;
class TProgressMonitor;

// The first page of an import from a URL: "Url", "Save To" (proposed from the URL),
// "Save File" downloads with progress in bytes, "Stop" ends the download. Next goes on
// once the file under the Save To name is complete; changing the URL or Save To undoes
// that. The download runs on a thread of its own; meanwhile the page's other buttons are
// off, and closing the wizard asks to stop it first.
class TUrlDownloadDlg : public TWizardDlg {
    Q_OBJECT
public:
    explicit TUrlDownloadDlg(QWidget* parent = nullptr);
    ~TUrlDownloadDlg() override;

    QString Url() const;
    QString SaveTo() const;
    // The file of the last complete download; empty when none or after a change.
    QString DownloadedFile() const { return FDownloaded; }
    bool IsDownloading() const { return FDownloading; }
    // Sets the URL (and the proposed Save To) without downloading.
    void SetUrl(const QString& url);
    // A loaded session's URL and file; a file that is there counts as downloaded.
    void LoadSession(const QString& url, const QString& file);

    // Checks the URL and Save To, then starts the download (true when it started);
    // DownloadFinished tells its end.
    bool SaveFile();
    void Stop();
    // Waits until a download has ended (the page updated).
    void WaitForDownload();
    // Nothing downloads, or the user let the download stop and it has ended.
    bool StopAfterAsking();
    // Next: false (with the message and focus) until a complete download.
    bool CanGoNext();

    QWidget* FirstControl() const override;

Q_SIGNALS:
    // A download has ended: complete, or stopped or failed.
    void DownloadFinished(bool complete);

private:
    void DownloadEnded();
    void UrlEdited();
    void ResetDownload();
    void SetDownloading(bool on);

    QLineEdit* FUrl;
    TFileNameEdit* FSaveTo;
    QPushButton* FSaveFile;
    QPushButton* FStop;
    QProgressBar* FBar;
    QLabel* FMessage;
    std::unique_ptr<TProgressMonitor> FMonitor;
    TBackgroundJob* FJob = nullptr;
    std::unique_ptr<TQueuedProgressMonitor> FQueuedMonitor;
    std::unique_ptr<TFileDownloader> FDownloader;
    QString FDownloaded;
    bool FDownloading = false;
    bool FComplete = false;
};
