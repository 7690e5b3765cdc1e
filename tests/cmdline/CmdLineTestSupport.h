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

#include "app/UBatchOptions.h"
#include "app/ULogonBatchFileCreator.h"
#include "base/UAnsiEncoding.h"
#include "db/ULogonOption.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"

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

// A batch file made for a session whose "TargetDB" section gets the destination logon, as
// the batch file dialog makes it, run inside `workDir` (sessions name their files
// relative to it). `logFile` is the log the batch file names.
inline void RunSessionBatchFile(TLogonOption* destLogon, const QString& sessionFile,
                                const QString& workDir, int* exitCode, QString* logFile) {
    TLogonBatchOptions options;
    options.DestLogonOption = destLogon;
    options.ProgramFile = qEnvironmentVariable("TAVRINE_BINARY");
    options.SessionFile = sessionFile;
    options.LogFile = TLogonBatchFileCreator::ProposedLogFile(options.SessionFile);
    options.BatchFile = TLogonBatchFileCreator::ProposedBatchFile(options.SessionFile);
    *logFile = options.LogFile;
    ASSERT_TRUE(options.Validate()) << options.ErrorMessage.toStdString();
    options.Write();

    QProcess script;
    script.setWorkingDirectory(workDir);
    script.start(options.BatchFile, {});
    ASSERT_TRUE(script.waitForFinished(300000));
    *exitCode = script.exitCode();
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

// A copy of examples/ in a temporary folder, with the example tables renamed after the test
// (prefix + "orders" and so on) so that tests running side by side do not share tables.
// Sessions name their files relative to the folder: run the program inside it.
class TExampleCopy {
public:
    explicit TExampleCopy(const QString& prefix) : FPrefix(prefix) {
        CopyTree(qEnvironmentVariable("TAVRINE_SOURCE_DIR") + QStringLiteral("/examples"),
                 FDir.Path());
        for (const char* name : {"create_tables.sql", "orders.ldr", "readings.ldm", "prices.ldr"})
            Rename(QLatin1String(name));
    }
    QString Path() const { return FDir.Path(); }
    QString File(const QString& name) const { return FDir.File(name); }
    QString Table(const QString& name) const { return FPrefix + name; }
    QString Write(const QString& name, const QByteArray& bytes) const {
        return FDir.Write(name, bytes);
    }

    // Creates the tables through the program itself ("sql" on the destination).
    void CreateTables() const {
        const TRunResult run =
            RunTavrine(LogonArgs() + QStringList{QStringLiteral("sql=create_tables.sql")}, Path());
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    }
    // Replaces one "key=value" line of a session file (the line must exist).
    void SetKey(const QString& session, const QString& key, const QString& value) const {
        QString text = TAnsiEncoding::System().Decode(ReadFileBytes(File(session)));
        const qsizetype at = text.indexOf(QStringLiteral("\r\n") + key + u'=');
        ASSERT_GE(at, 0) << key.toStdString();
        const qsizetype end = text.indexOf(QStringLiteral("\r\n"), at + 2);
        text.replace(at + 2, end - at - 2, key + u'=' + value);
        WriteFileBytes(File(session), TAnsiEncoding::System().Encode(text));
    }
    ~TExampleCopy() {
        TPgTestServer::Psql(QStringLiteral("drop table if exists public.%1orders, "
                                           "public.%1readings, public.%1prices")
                                .arg(FPrefix));
    }

private:
    static void CopyTree(const QString& from, const QString& to) {
        QDir().mkpath(to);
        const QDir source(from);
        for (const QFileInfo& entry :
             source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString target = to + u'/' + entry.fileName();
            if (entry.isDir())
                CopyTree(entry.filePath(), target);
            else
                QFile::copy(entry.filePath(), target);
        }
    }
    void Rename(const QString& name) const {
        QByteArray text = ReadFileBytes(File(name));
        for (const char* table : {"orders", "readings", "prices"}) {
            const QByteArray renamed = (FPrefix + QLatin1String(table)).toLatin1();
            text.replace("public." + QByteArray(table), "public." + renamed);
            text.replace("DestTable=" + QByteArray(table), "DestTable=" + renamed);
        }
        WriteFileBytes(File(name), text);
    }

    TTestDir FDir;
    QString FPrefix;
};

// The orders example's source replaced by data/orders_with_rejected_rows.csv (rows a
// destination refuses) with CR LF line ends; its lines, the header first.
inline QStringList WriteOrdersWithRejectedRows(const TExampleCopy& examples) {
    const QStringList source =
        QString::fromUtf8(
            ReadFileBytes(TestDataFile(TEST_DATA_DIR, "orders_with_rejected_rows.csv")))
            .split("\r\n", Qt::SkipEmptyParts);
    examples.Write("orders.csv", source.join("\r\n").toUtf8() + "\r\n");
    return source;
}
