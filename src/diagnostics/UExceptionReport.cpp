/*
 * Builds and sends an error report. ShortMessage condenses a message for the dialog, and
 * CollectFields fills the text fields from the message and the build. FormParts adds a screenshot
 * part and a log part after those fields, and Send posts the parts to the report host read from
 * config.ini. CollectFields must run before FormParts, or the form carries only the screenshot and
 * log parts. Send raises on any failure rather than answering.
 */
#include "diagnostics/UExceptionReport.h"

#include <QFileInfo>
#include <QSysInfo>

#include "base/UAppConfig.h"
#include "base/UAppFolders.h"
#include "base/UException.h"
#include "diagnostics/UUpdateCheck.h"

TExceptionReport::TExceptionReport(QString message) : FMessage(std::move(message)) {}

// The checks run in order. A message such as "Access violation at …" becomes "Memory Error", and
// "ODBC" anywhere in the text gives "Database Error" only when neither prefix matched.
QString TExceptionReport::ShortMessage(const QString& message) {
    if (message.startsWith(QStringLiteral("Assertion failure")))
        return QStringLiteral("Assertion failure");
    if (message.startsWith(QStringLiteral("Access violation")))
        return QStringLiteral("Memory Error");
    // The access layer's messages: the driver manager's and the drivers' own marks.
    for (const char* mark : {"UniDAC", "ODBC", "[CLI Driver]"})
        if (message.contains(QLatin1String(mark))) return QStringLiteral("Database Error");
    return message;
}

void TExceptionReport::CollectFields(const QString& systemInfo) {
    const QString crlf = QStringLiteral("\r\n");
    FFields = {
        {QStringLiteral("app_name"), QStringLiteral("Tavrine2")},
        {QStringLiteral("os_version"), QSysInfo::prettyProductName()},
        {QStringLiteral("app_version"), TUpdateCheck::FileVersion() + QStringLiteral(" (") +
                                            QSysInfo::buildCpuArchitecture() + u')'},
        {QStringLiteral("info"), QStringLiteral("Exception: ") + FMessage + crlf + crlf +
                                     QStringLiteral("System Info: ") + systemInfo},
        {QStringLiteral("msg"), FMessage},
    };
}

QList<TFormPart> TExceptionReport::FormParts(bool includeScreenshot, const QString& screenshotFile,
                                             bool includeLog, const QString& logText) const {
    QList<TFormPart> parts;
    for (const auto& [name, value] : FFields) parts << TFormPart{name, value, false, QString()};
    // A field named "screenshot" is a file part; its type follows the file's extension.
    TFormPart screenshot{QStringLiteral("screenshot"), QString(), false, QString()};
    // A file is attached only when it is ticked, named and present on disk. Otherwise the part is
    // still sent, with an empty value and no file flag.
    if (includeScreenshot && !screenshotFile.isEmpty() && QFileInfo::exists(screenshotFile)) {
        screenshot.Value = screenshotFile;
        screenshot.IsFile = true;
        // The first of "jpg", "gif" and "png" found anywhere in the lowercased path picks the
        // type. A path with none of them leaves ContentType empty.
        const QString lower = screenshotFile.toLower();
        screenshot.ContentType =
            lower.contains(QStringLiteral("jpg"))   ? QStringLiteral("mime/jpeg")
            : lower.contains(QStringLiteral("gif")) ? QStringLiteral("mime/gif")
            : lower.contains(QStringLiteral("png")) ? QStringLiteral("mime/png")
                                                    : QString();
    }
    parts << screenshot;
    // The log part is sent every time, empty when not ticked, so each form ends with the same two
    // parts after the fields.
    parts << TFormPart{QStringLiteral("log"), includeLog ? logText : QString(), false, QString()};
    return parts;
}

QString TExceptionReport::Send(const QList<TFormPart>& parts, const std::atomic<bool>* cancel) {
    const QUrl url = WebAddress(Host(), QStringLiteral("/report_exception.php"));
    // Any invalid URL is reported as a missing ReportHost setting, before any transfer starts.
    if (!url.isValid())
        throw Exception(
            QStringLiteral("No report address is set (\"ReportHost\" in section "
                           "\"General\" of config.ini)."));
    // The cancel pointer is passed on unchanged. A failed answer raises its Problem() text instead
    // of returning a body.
    const TWebAnswer answer = WebPostForm(url, parts, 120, cancel);
    if (!answer.Ok()) throw Exception(answer.Problem());
    return QString::fromUtf8(answer.Body);
}

QString TExceptionReport::Host() {
    // The value is trimmed, so a value of only spaces counts as no host.
    return AppConfig().Value(QStringLiteral("General"), QStringLiteral("ReportHost")).trimmed();
}

QString TExceptionReport::ScreenshotPath() {
    return GetTavrineDataFolder() + QStringLiteral("screenshot.jpg");
}
