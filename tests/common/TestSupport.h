#pragma once

#include <QByteArray>
#include <QString>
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
