#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <atomic>

#include "diagnostics/UWebClient.h"

// The report of an error that reached the user: its short text, the fields sent to the
// maker's report endpoint, and the sending. The endpoint is "/report_exception.php" on
// "ReportHost" of section "General" in "config.ini"; without a host nothing can be sent.
class TExceptionReport {
public:
    explicit TExceptionReport(QString message);

    const QString& Message() const { return FMessage; }
    // What the dialog shows in short: "Assertion failure" and "Memory Error" for messages
    // beginning with "Assertion failure" and "Access violation", "Database Error" for an
    // error of the database access layer, else the message itself.
    static QString ShortMessage(const QString& message);

    // The fields in the order sent: "app_name", "os_version", "app_version", "info" (the
    // message and `systemInfo`, the application's description of the system), "msg".
    void CollectFields(const QString& systemInfo);
    const QList<QPair<QString, QString>>& Fields() const { return FFields; }

    // The form: the fields, then "screenshot" (a JPEG file part when ticked and the file
    // exists, else empty) and "log" (the log text when ticked, else empty).
    QList<TFormPart> FormParts(bool includeScreenshot, const QString& screenshotFile,
                               bool includeLog, const QString& logText) const;
    // Posts the form; answers the endpoint's body (UTF-8). Raises the transfer's error,
    // or the status of an answer other than 200. A set `cancel` ends it early (any thread).
    static QString Send(const QList<TFormPart>& parts,
                        const std::atomic<bool>* cancel = nullptr);

    static QString Host();
    // "screenshot.jpg" in the tool's data folder.
    static QString ScreenshotPath();

private:
    QString FMessage;
    QList<QPair<QString, QString>> FFields;
};
