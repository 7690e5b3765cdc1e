/*
 * Sends one HTTP GET or multipart POST through libcurl and turns it into a TWebAnswer holding the
 * status, body and error text. WebGet and WebPostForm each create their own easy handle, which is
 * freed when they return. They hand it to Perform, which sets the options both share, gathers the
 * body through CollectBody and checks the cancel flag through CancelCheck. WebAddress builds the
 * request URL from a host taken from the settings, using HTTPS when no scheme is given.
 */
#include "diagnostics/UWebClient.h"

#include <curl/curl.h>

#include <memory>

#include "base/UCurl.h"

namespace {

// Lets unique_ptr free a MIME form with curl_mime_free when WebPostForm returns, including on its
// early error return.
struct TMimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

// The libcurl write callback, which appends each chunk to the QByteArray given as
// CURLOPT_WRITEDATA. Returning the full size * count tells libcurl the chunk was taken; any other
// value would abort the transfer.
size_t CollectBody(char* data, size_t size, size_t count, void* userData) {
    static_cast<QByteArray*>(userData)->append(data, qsizetype(size * count));
    return size * count;
}

// The progress callback: a nonzero return makes libcurl abort the transfer with an error, so a set
// flag ends the request. A null flag never cancels.
int CancelCheck(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(userData);
    return cancel && *cancel ? 1 : 0;
}

// Runs a prepared transfer and collects its answer.
TWebAnswer Perform(CURL* h, const QUrl& url, const std::atomic<bool>* cancel, long timeoutSeconds) {
    TWebAnswer answer;
    const QByteArray address = url.toEncoded();
    // libcurl writes into this buffer while curl_easy_perform runs. It starts empty so that, when
    // libcurl fills in nothing, the error falls back to curl_easy_strerror.
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Tavrine2");
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    // NOSIGNAL keeps libcurl from using signals for its timeouts, which matters because requests
    // run on threads other than the main one.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Allows 15 seconds to connect, and timeoutSeconds for the whole transfer.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer.Body);
    // Progress callbacks are off by default in libcurl; turning them on is what makes CancelCheck
    // run at all.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, CancelCheck);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, cancel);
    const CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK) {
        answer.Error =
            errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(rc));
        return answer;
    }
    // The status is read only after a successful transfer; after a failure it stays 0 and Error is
    // set.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &answer.Status);
    return answer;
}

}  // namespace

void InitWebClient() {
    InitCurlOnce();
}

QString TWebAnswer::Problem() const {
    if (!Error.isEmpty()) return Error;
    // An error wins over the status. For example, a 404 answer with no transfer error gives "HTTP
    // 404".
    if (Status != 200) return QStringLiteral("HTTP ") + QString::number(Status);
    return QString();
}

QUrl WebAddress(const QString& host, const QString& path, const QUrlQuery& query) {
    QString base = host.trimmed();
    if (base.isEmpty()) return QUrl();
    if (!base.contains(QStringLiteral("://"))) base.prepend(QStringLiteral("https://"));
    while (base.endsWith(u'/')) base.chop(1);
    QUrl url(base + path, QUrl::TolerantMode);
    if (!query.isEmpty()) url.setQuery(query);
    return url;
}

TWebAnswer WebGet(const QUrl& url, const std::atomic<bool>* cancel, long timeoutSeconds) {
    InitCurlOnce();
    std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
    if (!curl) return TWebAnswer{0, {}, QStringLiteral("Cannot start an HTTP transfer.")};
    return Perform(curl.get(), url, cancel, timeoutSeconds);
}

TWebAnswer WebPostForm(const QUrl& url, const QList<TFormPart>& parts, long timeoutSeconds,
                       const std::atomic<bool>* cancel) {
    InitCurlOnce();
    std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
    if (!curl) return TWebAnswer{0, {}, QStringLiteral("Cannot start an HTTP transfer.")};
    std::unique_ptr<curl_mime, TMimeDeleter> mime(curl_mime_init(curl.get()));
    for (const TFormPart& field : parts) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        const QByteArray name = field.Name.toUtf8();
        curl_mime_name(part, name.constData());
        if (field.IsFile) {
            // The path is passed in the local 8-bit encoding for the file system. A file libcurl
            // refuses ends the request before anything is sent.
            const QByteArray path = field.Value.toLocal8Bit();
            if (curl_mime_filedata(part, path.constData()) != CURLE_OK)
                return TWebAnswer{0, {}, QStringLiteral("Cannot read \"") + field.Value + u'"'};
            if (!field.ContentType.isEmpty())
                curl_mime_type(part, field.ContentType.toUtf8().constData());
        } else {
            const QByteArray value = field.Value.toUtf8();
            curl_mime_data(part, value.constData(), size_t(value.size()));
            // Text parts are sent as UTF-8 with 8bit transfer encoding, so non-ASCII text is sent
            // unencoded.
            curl_mime_type(part, "text/plain; charset=utf-8");
            curl_mime_encoder(part, "8bit");
        }
    }
    // MIMEPOST turns the request into a multipart/form-data POST. The form must outlive Perform,
    // which is why it is freed only on return.
    curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, mime.get());
    return Perform(curl.get(), url, cancel, timeoutSeconds);
}
