#pragma once

// Runs the tavrine2 executable as a child process and serves files over HTTP on a
// loopback port, for the end-to-end tests of unattended runs.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include "DbTestSupport.h"
#include "TestSupport.h"
#include "UAnsiEncoding.h"

struct TRunResult {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// The child inherits this process's HOME and XDG folders, so it reads the config.ini that
// points the DB2 kind at the test server. withoutDisplay drops every variable that names
// a display or a platform plugin.
inline TRunResult RunTavrine(const QStringList& args, const QString& workDir = QString(),
                             bool withoutDisplay = false) {
    PointDb2AtTestServer();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (withoutDisplay)
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
    process.setProcessEnvironment(env);
    if (!workDir.isEmpty()) process.setWorkingDirectory(workDir);
    process.start(qEnvironmentVariable("TAVRINE_BINARY"), args);
    TRunResult result;
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "tavrine2 did not end";
        return result;
    }
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.Err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// Log files are written in the system ANSI code page.
inline QString ReadLogFile(const QString& path) {
    return TAnsiEncoding::System().Decode(ReadFileBytes(path));
}

// The logon arguments of the test server.
inline QStringList LogonArgs(bool plainKeys = false) {
    return Db2TestCmdParams(plainKeys);
}

// A free TCP port on the loopback address (bound and released again).
inline quint16 FreeLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// python3's HTTP server on 127.0.0.1 serving one folder; stopped when destroyed.
class THttpTestServer {
public:
    explicit THttpTestServer(const QString& folder) {
        FPort = FreeLoopbackPort();
        FProcess.setProcessChannelMode(QProcess::MergedChannels);
        FProcess.start(QStringLiteral("python3"),
                       {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(FPort),
                        QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                        QStringLiteral("--directory"), folder});
        // Ready once it accepts a connection (bounded wait).
        for (int i = 0; i < 100; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, FPort);
            if (socket.waitForConnected(200)) {
                FReady = true;
                break;
            }
            QThread::msleep(100);
        }
    }
    ~THttpTestServer() {
        FProcess.terminate();
        if (!FProcess.waitForFinished(5000)) {
            FProcess.kill();
            FProcess.waitForFinished();
        }
    }
    bool Ready() const { return FReady; }
    QString Url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:") + QString::number(FPort) + u'/' + path;
    }

private:
    QProcess FProcess;
    quint16 FPort = 0;
    bool FReady = false;
};
