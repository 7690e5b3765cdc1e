#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

TTestDir::TTestDir() { EXPECT_TRUE(FDir.isValid()); }

QString TTestDir::Write(const QString& name, const QByteArray& bytes) const {
    const QString path = File(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteFileBytes(path, bytes);
    return path;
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

QString TestDataFile(const char* dataDir, const QString& name) {
    // Cleaned: a path through another test folder's data ("../../text/data") must not
    // depend on this folder's own data folder being there.
    return QDir::cleanPath(QString::fromLocal8Bit(dataDir) + u'/' + name);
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
