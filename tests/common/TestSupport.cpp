/*
 * General test helpers: file reading and writing checked by gtest, a temporary folder, a scoped
 * lower file-size limit, and row accounting across a source file, a table and bad files. Other
 * helpers wrap outside programs (psql, crontab and a Python HTTP server that records requests),
 * which they find through environment variables. Helpers that use ASSERT_ end only their own
 * function on failure, so callers carry on unless they check for a fatal failure.
 */
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrlQuery>
#include <csignal>

TTestDir::TTestDir() {
    // A folder that could not be made only records a non-fatal failure; the object is still built.
    EXPECT_TRUE(FDir.isValid());
}

// Makes the parent folders first. Even after WriteFileBytes records a fatal failure, this function
// still returns the path.
QString TTestDir::Write(const QString& name, const QByteArray& bytes) const {
    const QString path = File(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteFileBytes(path, bytes);
    return path;
}

TFileSizeLimit::TFileSizeLimit(qint64 bytes) {
    // With SIGXFSZ ignored, writing past the limit makes the write fail with an error instead of
    // killing the test process. The old handler is kept for the destructor.
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes; the hard limit read here is passed back unchanged.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    FOldSoft = qint64(limit.rlim_cur);
    limit.rlim_cur = rlim_t(bytes);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

TFileSizeLimit::~TFileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(FOldSoft);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, FOldHandler);
}

// A missing or unreadable file gives an empty array, the same as an empty file.
QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // In a void helper, ASSERT_ returns only from this helper.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A missing file means no bad rows. Lines end in CRLF; e.g. the mark plus "h\r\nx\r\n" splits into
// "h", "x" and "", the trailing empty line is dropped, and with a header only "x" remains.
QStringList BadFileRows(const QString& path, bool hasHeader) {
    if (!QFileInfo::exists(path)) return {};
    const QByteArray bytes = ReadFileBytes(path);
    // The file must start with the UTF-8 byte order mark, which is cut off before decoding.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << path.toStdString();
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (hasHeader && !lines.isEmpty()) lines.removeFirst();
    return lines;
}

// Counts non-blank lines split at "\n", so CRLF and LF files count alike; e.g. "h\nA\n\nB\n" has 3
// such lines, which gives 2 with a header. The header subtraction never goes below zero.
qint64 SourceFileRows(const QString& path, bool hasHeader) {
    qint64 rows = 0;
    for (const QByteArray& line : ReadFileBytes(path).split('\n'))
        if (!line.trimmed().isEmpty()) ++rows;
    return hasHeader && rows > 0 ? rows - 1 : rows;
}

// Each source row must end up either in the table or in a bad file; on a mismatch all three counts
// are printed.
void ExpectEveryRowAccountedFor(qint64 sourceRows, qint64 tableRows, const QStringList& badFiles,
                                bool hasHeader) {
    qint64 badRows = 0;
    for (const QString& file : badFiles) badRows += BadFileRows(file, hasHeader).size();
    EXPECT_EQ(sourceRows, tableRows + badRows)
        << "rows in the source: " << sourceRows << ", in the table: " << tableRows
        << ", in the bad files: " << badRows;
}

QString TestDataFile(const char* dataDir, const QString& name) {
    // ".." taken away by the text: a data folder named through another test folder's
    // need not exist itself (a clean checkout has no empty folders).
    return QDir::cleanPath(QString::fromLocal8Bit(dataDir) + u'/' + name);
}

int TPgTestServer::Port() {
    return qEnvironmentVariableIntValue("TAVRINE_PG_PORT");
}

// -X skips the startup file, -A -t print unaligned rows only, and ON_ERROR_STOP makes a failing
// statement exit non-zero; the password goes through PGPASSWORD. The trimmed output means a
// one-value query answers just that value.
QString TPgTestServer::Psql(const QString& sql) {
    QProcess psql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), Password());
    psql.setProcessEnvironment(env);
    psql.start(
        QStringLiteral("psql"),
        {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
         QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), Host(),
         QStringLiteral("-p"), QString::number(Port()), QStringLiteral("-U"), User(),
         QStringLiteral("-d"), Database(), QStringLiteral("-c"), sql});
    psql.waitForFinished(60000);
    EXPECT_EQ(psql.exitCode(), 0) << psql.readAllStandardError().toStdString();
    return QString::fromUtf8(psql.readAllStandardOutput()).trimmed();
}

// Empty when the cron fixture variable is unset; otherwise the trimmed user name from the fixture
// folder's "user" file.
QString CronTestUser() {
    const QString dir = qEnvironmentVariable("TAVRINE_CRON_DIR");
    if (dir.isEmpty()) return QString();
    return QString::fromUtf8(ReadFileBytes(dir + QStringLiteral("/user"))).trimmed();
}

// crontab -l exits non-zero when the user has no crontab; that case and any failure give an empty
// array.
QByteArray CronTestCrontab() {
    QProcess crontab;
    crontab.start(QStringLiteral("crontab"),
                  {QStringLiteral("-u"), CronTestUser(), QStringLiteral("-l")});
    crontab.waitForFinished(30000);
    return crontab.exitCode() == 0 ? crontab.readAllStandardOutput() : QByteArray();
}

// Replaces the user's whole crontab with text read from stdin. Closing the write channel tells
// crontab that the input has ended.
void InstallCronTestCrontab(const QByteArray& text) {
    QProcess crontab;
    crontab.start(QStringLiteral("crontab"),
                  {QStringLiteral("-u"), CronTestUser(), QStringLiteral("-")});
    crontab.write(text);
    crontab.closeWriteChannel();
    crontab.waitForFinished(30000);
    EXPECT_EQ(crontab.exitCode(), 0) << crontab.readAllStandardError().toStdString();
}

// FProcess is a raw pointer that this object owns and deletes. The server script records into
// FDir.
TRecordingHttpServer::TRecordingHttpServer() {
    FProcess = new QProcess();
    FProcess->start(QStringLiteral("python3"),
                    {qEnvironmentVariable("TAVRINE_SOURCE_DIR") +
                         QStringLiteral("/tests/fixtures/http_record_server.py"),
                     FDir.path()});
    // The first line names the port once the server listens.
    QByteArray line;
    // Waits up to about 10 s (100 tries of 100 ms) for a complete first line.
    for (int i = 0; i < 100 && !line.contains('\n'); ++i) {
        FProcess->waitForReadyRead(100);
        line += FProcess->readAllStandardOutput();
    }
    // E.g. "PORT 41234\n" gives FPort 41234; any other first line leaves FPort as it was
    // initialised.
    if (line.startsWith("PORT ")) FPort = quint16(line.mid(5).trimmed().toUInt());
    EXPECT_NE(FPort, 0) << "the HTTP test server did not start: "
                        << FProcess->readAllStandardError().toStdString();
}

// Asks the server to stop first, and kills it only if it has not ended within 5 s.
TRecordingHttpServer::~TRecordingHttpServer() {
    FProcess->terminate();
    if (!FProcess->waitForFinished(5000)) {
        FProcess->kill();
        FProcess->waitForFinished();
    }
    delete FProcess;
}

QString TRecordingHttpServer::Host() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(FPort);
}

// A null array removes the answer file, while an empty but non-null one writes an empty file, so
// these are two different states for the server.
void TRecordingHttpServer::SetVersionAnswer(const QByteArray& text) const {
    const QString path = FDir.filePath(QStringLiteral("versioncheck.txt"));
    if (text.isNull())
        QFile::remove(path);
    else
        WriteFileBytes(path, text);
}

void TRecordingHttpServer::SetReportAnswer(const QByteArray& text) const {
    WriteFileBytes(FDir.filePath(QStringLiteral("report_answer.txt")), text);
}

// One JSON object per line becomes the path plus its rebuilt query, e.g.
// {"path":"/check","query":{"v":"2"}} gives "/check?v=2". Query items follow QJsonObject's sorted
// key order, and values that are not strings become empty.
QStringList TRecordingHttpServer::Requests() const {
    QStringList requests;
    const QByteArray text = ReadFileBytes(FDir.filePath(QStringLiteral("requests.jsonl")));
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty()) continue;
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        QUrlQuery query;
        const QJsonObject items = entry.value(QStringLiteral("query")).toObject();
        for (auto it = items.begin(); it != items.end(); ++it)
            query.addQueryItem(it.key(), it.value().toString());
        QString request = entry.value(QStringLiteral("path")).toString();
        if (!query.isEmpty()) request += u'?' + query.toString();
        requests << request;
    }
    return requests;
}

// Parts are keyed by name, so a repeated name keeps the last entry. An empty filename string still
// counts as a file.
QMap<QString, TRecordingHttpServer::TPart> TRecordingHttpServer::ReportParts() const {
    QMap<QString, TPart> parts;
    const QJsonArray list =
        QJsonDocument::fromJson(ReadFileBytes(FDir.filePath(QStringLiteral("report.json"))))
            .array();
    for (const QJsonValue& value : list) {
        const QJsonObject entry = value.toObject();
        TPart part;
        part.ContentType = entry.value(QStringLiteral("content_type")).toString();
        part.Text = entry.value(QStringLiteral("text")).toString();
        part.Head = entry.value(QStringLiteral("head")).toString();
        part.FileName = entry.value(QStringLiteral("filename")).toString();
        part.IsFile = !entry.value(QStringLiteral("filename")).isNull();
        parts.insert(entry.value(QStringLiteral("name")).toString(), part);
    }
    return parts;
}

// Names come in the file's order with duplicates kept, unlike the keys of ReportParts.
QStringList TRecordingHttpServer::ReportPartNames() const {
    QStringList names;
    const QJsonArray list =
        QJsonDocument::fromJson(ReadFileBytes(FDir.filePath(QStringLiteral("report.json"))))
            .array();
    for (const QJsonValue& value : list)
        names << value.toObject().value(QStringLiteral("name")).toString();
    return names;
}
