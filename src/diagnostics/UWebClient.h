#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>

// The small HTTP client of the update check and the exception report (libcurl): one
// request, its status and body, or the transfer's error text.
struct TWebAnswer {
    long Status = 0;
    QByteArray Body;
    QString Error;  // the transfer's error; empty when an answer came
    bool Ok() const { return Error.isEmpty() && Status == 200; }
    // The error, or "HTTP <status>" for an answer other than 200; empty when Ok.
    QString Problem() const;
};

// A part of a multipart form: a text in UTF-8, or a file sent with its name and type.
struct TFormPart {
    QString Name;
    QString Value;  // the text, or the path of the file
    bool IsFile = false;
    QString ContentType;  // of a file part
};

// The address of `path` on a host set in "config.ini": "example.com" is reached over
// HTTPS, a host given with its scheme ("http://127.0.0.1:8080") as it says. Invalid when
// the host is empty.
QUrl WebAddress(const QString& host, const QString& path, const QUrlQuery& query = QUrlQuery());

// Prepares the HTTP library; called on the main thread before a request runs on another.
void InitWebClient();

// GET; a set `cancel` ends the transfer early (with an error).
TWebAnswer WebGet(const QUrl& url, const std::atomic<bool>* cancel = nullptr,
                  long timeoutSeconds = 30);
// POST of a multipart form; a set `cancel` ends the transfer early (with an error).
TWebAnswer WebPostForm(const QUrl& url, const QList<TFormPart>& parts, long timeoutSeconds = 120,
                       const std::atomic<bool>* cancel = nullptr);
