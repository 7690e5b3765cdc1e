#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh temporary folder for one test, removed afterwards.
class TTestDir {
public:
    TTestDir();
    QString Path() const { return FDir.path(); }
    // Path of a file inside the folder.
    QString File(const QString& name) const { return FDir.filePath(name); }
    // Writes bytes to a file inside the folder and answers its path.
    QString Write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir FDir;
};

// While it lives, no file that this process writes may grow beyond `bytes`: a write past
// it fails as on a full disk (the process is not signalled). The limit before is restored.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(qint64 bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    qint64 FOldSoft = 0;
    void (*FOldHandler)(int) = nullptr;
};

QByteArray ReadFileBytes(const QString& path);
void WriteFileBytes(const QString& path, const QByteArray& bytes);

// The folder of a test's fixture files (TEST_DATA_DIR of the test program) + name.
QString TestDataFile(const char* dataDir, const QString& name);

// The data lines of a bad file (UTF-8 with byte-order mark, one line per row), without its
// header line when the source had one; none when there is no bad file.
QStringList BadFileRows(const QString& path, bool hasHeader);
// The rows of a delimited text file: its non-empty lines, without the header line when it
// has one (no field of it spans lines).
qint64 SourceFileRows(const QString& path, bool hasHeader);
// Nothing lost, nothing twice: every row of the source is in the table or in a bad file,
// `sourceRows` = `tableRows` + the data lines of the bad files (each with a header line
// when `hasHeader`).
void ExpectEveryRowAccountedFor(qint64 sourceRows, qint64 tableRows, const QStringList& badFiles,
                                bool hasHeader);

// Settings of the PostgreSQL server that ctest starts for integration tests.
struct TPgTestServer {
    static int Port();
    static QString Host() { return QStringLiteral("127.0.0.1"); }
    static QString Database() { return QStringLiteral("tavrine_test"); }
    static QString User() { return QStringLiteral("tavrine"); }
    static QString Password() { return QStringLiteral("tavrine-test-pw"); }
    // Runs SQL through psql as the test user; answers psql's standard output.
    static QString Psql(const QString& sql);
};

// The user whose crontab the scheduled-task tests change (prepared by ctest's cron fixture,
// never the user running the tests); empty when the fixture could not prepare one, and
// such tests skip.
QString CronTestUser();
// That user's crontab as "crontab -l" prints it (empty when there is none).
QByteArray CronTestCrontab();
// Installs a crontab text for that user.
void InstallCronTestCrontab(const QByteArray& text);

// An HTTP server on 127.0.0.1 (tests/fixtures/http_record_server.py) that records every
// request and the form of an exception report in a folder of its own, and answers the
// update check with the text of a file there. Stopped when destroyed.
class TRecordingHttpServer {
public:
    TRecordingHttpServer();
    ~TRecordingHttpServer();
    bool Ready() const { return FPort != 0; }
    // "http://127.0.0.1:<port>", as a host setting names it.
    QString Host() const;
    // The text the update check gets; null: the server answers 404.
    void SetVersionAnswer(const QByteArray& text) const;
    void SetReportAnswer(const QByteArray& text) const;
    // The paths of the requests so far, with their queries ("/versioncheck.php?product=..").
    QStringList Requests() const;
    // The parts of the last report: name -> (content type, text of a text part or the
    // first bytes in hex of a file part, file name).
    struct TPart {
        QString ContentType;
        QString Text;
        QString Head;
        QString FileName;
        bool IsFile = false;
    };
    QMap<QString, TPart> ReportParts() const;
    QStringList ReportPartNames() const;

private:
    QTemporaryDir FDir;
    QProcess* FProcess = nullptr;
    quint16 FPort = 0;
};
