#include "app/UFileDownloader.h"

#include <curl/curl.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <memory>

#include "base/UCurl.h"
#include "base/UException.h"
#include "base/UFileWrite.h"
#include "engine/UConvertStatus.h"
#include "engine/UProgressMonitor.h"
#include "session/UFileSourceOptions.h"

namespace {

// Where the body goes, and the first error writing it.
struct TSink {
    QSaveFile* File;
    QString Error;
};

size_t WriteCallback(char* data, size_t size, size_t count, void* userData) {
    auto* sink = static_cast<TSink*>(userData);
    const qint64 bytes = qint64(size * count);
    if (!WriteFully(*sink->File, QByteArrayView(data, bytes))) {
        sink->Error = FileWriteError(*sink->File);
        return 0;  // ends the transfer with a write error
    }
    return size_t(bytes);
}

}  // namespace

TFileDownloader::TFileDownloader(TProgressMonitor* monitor) : FMonitor(monitor) {}
TFileDownloader::~TFileDownloader() = default;

void TFileDownloader::Stop() {
    FStop = true;
}

int TFileDownloader::ProgressCallback(void* self, qint64 downloadTotal, qint64 downloaded, qint64,
                                      qint64) {
    auto* downloader = static_cast<TFileDownloader*>(self);
    downloader->OnProgress(downloadTotal, downloaded);
    return downloader->FStop ? 1 : 0;  // not 0: the transfer ends at once
}

void TFileDownloader::OnProgress(qint64 downloadTotal, qint64 downloaded) {
    // The total is the content length when the response gives one (it is unknown for a
    // chunked body); otherwise 100 and a pseudo-position.
    const bool known = downloadTotal > 0;
    if (known != FSizeKnown || (known && downloadTotal != FTotal)) {
        FSizeKnown = known;
        FTotal = known ? downloadTotal : 100;
        FMonitor->SetMax(FTotal);
    }
    if (FSizeKnown) {
        FPosition = downloaded;
    } else {
        if (FPseudo > 90) FPseudo = 80;
        FPseudo += 5;
        FPosition = FPseudo;
    }
    FMonitor->Progress(FPosition);
}

QString TFileDownloader::ProposedFileName(const QString& url, const QString& folder) {
    // 1. The path alone: no scheme, host, query or fragment.
    QString path = url.trimmed();
    const qsizetype query = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (query >= 0) path.truncate(query);
    const qsizetype scheme = path.indexOf(QStringLiteral("://"));
    if (scheme >= 0) {
        path = path.mid(scheme + 3);
        const qsizetype slash = path.indexOf(u'/');
        path = slash < 0 ? QString() : path.mid(slash);
    }
    // 2. Its last segment without extension.
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0) name.truncate(dot);
    if (name.isEmpty()) name = QStringLiteral("a");
    const QString dir = folder.endsWith(u'/') || folder.isEmpty() ? folder : folder + u'/';
    return dir + name + QStringLiteral(".txt");
}

void TFileDownloader::Finish(qint64 position, const QString& message) {
    FPosition = position;
    FMessage = message;
    FMonitor->Progress(position);
    FMonitor->SetMessage(message);
}

bool TFileDownloader::Download(const QString& url, const QString& fileName) {
    // 1. A fresh transfer.
    FStop = false;
    FPseudo = 0;
    FSizeKnown = false;
    FTotal = 100;
    FPosition = 0;
    FMessage.clear();
    FMonitor->UnitText = QStringLiteral("bytes");
    FMonitor->Clear();
    FMonitor->StartTick = TickNow();
    FMonitor->SetMax(FTotal);

    InitCurlOnce();
    std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
    if (!curl) throw Exception(QStringLiteral("Cannot start an HTTP transfer."));

    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        Finish(0, QStringLiteral("Download Failed."));
        throw Exception(QStringLiteral("Cannot create \"") + fileName + QStringLiteral("\": ") +
                        file.errorString());
    }
    TSink sink{&file, QString()};

    // 2. Client settings: the user agent, redirects (HTTP and HTTPS only), TLS for an
    //    https URL with the peer's certificate and host name checked (libcurl's default).
    const QByteArray encodedUrl = QUrl(url.trimmed(), QUrl::TolerantMode).toEncoded();
    const QByteArray agent = UserAgent.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {0};
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, encodedUrl.constData());
    curl_easy_setopt(h, CURLOPT_USERAGENT, agent.constData());
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 20L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // An error status (404, 500...) is a failed download, not a body to import.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 60L);
    // A transfer that delivers nothing for five minutes has stalled.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 300L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteCallback);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, ProgressCallback);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);

    // 3. The transfer, into the temporary file.
    const CURLcode rc = curl_easy_perform(h);

    // 4.-5. The end: stopped, failed or complete.
    if (FStop) {
        file.cancelWriting();
        Finish(0, QStringLiteral("Download Stopped."));
        return false;
    }
    if (rc != CURLE_OK) {
        file.cancelWriting();
        Finish(0, QStringLiteral("Download Failed."));
        QString reason = !sink.Error.isEmpty() ? sink.Error
                         : errorText[0]        ? QString::fromUtf8(errorText)
                                               : QString::fromUtf8(curl_easy_strerror(rc));
        throw Exception(reason);
    }
    if (!file.commit()) {
        Finish(0, QStringLiteral("Download Failed."));
        throw Exception(QStringLiteral("Cannot write \"") + fileName + QStringLiteral("\": ") +
                        FileWriteError(file));
    }
    if (!FSizeKnown) FTotal = 100;
    Finish(FTotal, QStringLiteral("Download Complete."));
    return true;
}

void InstallFileDownloader() {
    TFileSourceOptions::DownloadHook() = [](const QString& url, const QString& fileName) {
        TMockProgressMonitor monitor;
        TFileDownloader downloader(&monitor);
        if (!downloader.Download(url, fileName)) throw Exception(downloader.Message());
    };
}
