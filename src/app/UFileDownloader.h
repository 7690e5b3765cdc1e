#pragma once

#include <QString>
#include <atomic>

#include "base/UObject.h"

class TProgressMonitor;

// Downloads the body of a URL (HTTP or HTTPS, redirects followed) into a file, with
// progress in bytes on a monitor and a stop request. The body goes to a temporary file
// beside the target, which takes the target's name only when the transfer is complete:
// a failed or stopped download never leaves a partial file under the target's name.
class TFileDownloader : public TObject {
public:
    // The monitor is not owned.
    explicit TFileDownloader(TProgressMonitor* monitor);
    ~TFileDownloader() override;

    QString UserAgent = QStringLiteral(
        "\tMozilla/5.0 (Windows NT 10.0; Win64; x64; rv:60.0) Gecko/20100101 Firefox/60.0");

    // True when the file is complete, false when stopped. A failure leaves position 0 and
    // "Download Failed." on the monitor and raises the transfer's error text.
    bool Download(const QString& url, const QString& fileName);
    // Ends a running transfer at its next progress event.
    void Stop();

    // The file a download of the URL is proposed to go to: the URL's last path segment
    // without query and extension ("a" when there is none) + ".txt", in the folder.
    static QString ProposedFileName(const QString& url, const QString& folder);

    qint64 Total() const { return FTotal; }
    qint64 Position() const { return FPosition; }
    // "Download Complete.", "Download Stopped." or "Download Failed." after a transfer.
    const QString& Message() const { return FMessage; }

private:
    static int ProgressCallback(void* self, qint64 downloadTotal, qint64 downloaded,
                                qint64 uploadTotal, qint64 uploaded);
    void OnProgress(qint64 downloadTotal, qint64 downloaded);
    void Finish(qint64 position, const QString& message);

    TProgressMonitor* FMonitor;
    std::atomic<bool> FStop{false};
    bool FSizeKnown = false;
    qint64 FTotal = 0;
    qint64 FPosition = 0;
    qint64 FPseudo = 0;
    QString FMessage;
};

// Makes the file downloader serve sessions whose source is a URL (with a monitor that
// shows nothing). Called once at module initialisation.
void InstallFileDownloader();
