#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>

TTestDir::TTestDir() { EXPECT_TRUE(FDir.isValid()); }

QString TTestDir::Write(const QString& name, const QByteArray& bytes) const {
    const QString path = File(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteFileBytes(path, bytes);
    return path;
}

TFileSizeLimit::TFileSizeLimit(qint64 bytes) {
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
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

QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList BadFileRows(const QString& path, bool hasHeader) {
    if (!QFileInfo::exists(path)) return {};
    const QByteArray bytes = ReadFileBytes(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << path.toStdString();
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (hasHeader && !lines.isEmpty()) lines.removeFirst();
    return lines;
}

qint64 SourceFileRows(const QString& path, bool hasHeader) {
    qint64 rows = 0;
    for (const QByteArray& line : ReadFileBytes(path).split('\n'))
        if (!line.trimmed().isEmpty()) ++rows;
    return hasHeader && rows > 0 ? rows - 1 : rows;
}

void ExpectEveryRowAccountedFor(qint64 sourceRows, qint64 tableRows, const QStringList& badFiles,
                                bool hasHeader) {
    qint64 badRows = 0;
    for (const QString& file : badFiles) badRows += BadFileRows(file, hasHeader).size();
    EXPECT_EQ(sourceRows, tableRows + badRows)
        << "rows in the source: " << sourceRows << ", in the table: " << tableRows
        << ", in the bad files: " << badRows;
}

QString TestDataFile(const char* dataDir, const QString& name) {
    return QString::fromLocal8Bit(dataDir) + u'/' + name;
}

int TPgTestServer::Port() { return qEnvironmentVariableIntValue("TAVRINE_PG_PORT"); }

QString TPgTestServer::Psql(const QString& sql) {
    QProcess psql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), Password());
    psql.setProcessEnvironment(env);
    psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"),
                                        QStringLiteral("-t"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                        QStringLiteral("-h"), Host(), QStringLiteral("-p"), QString::number(Port()),
                                        QStringLiteral("-U"), User(), QStringLiteral("-d"), Database(),
                                        QStringLiteral("-c"), sql});
    psql.waitForFinished(60000);
    EXPECT_EQ(psql.exitCode(), 0) << psql.readAllStandardError().toStdString();
    return QString::fromUtf8(psql.readAllStandardOutput()).trimmed();
}
