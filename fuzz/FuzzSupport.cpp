/*
 * Gives each fuzz target a private scratch folder (under TMPDIR, /dev/shm or /tmp) that also
 * serves as HOME and the XDG folders, the Qt application object, and helpers that make texts from
 * fuzzer bytes, write files into the folder, escape texts for messages and abort on a finding.
 * FuzzInit must run first: ScratchDir owns the folder, FuzzDir caches its path on first call, and
 * FuzzWriteFile builds paths from that.
 */
#include "fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// A function-local static, so FuzzInit, FuzzDir and the exit handler share one owner; it stays
// null until FuzzInit fills it.
std::unique_ptr<QTemporaryDir>& ScratchDir() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
}  // namespace

void FuzzInit(int* argc, char*** argv) {
    // 1. The scratch folder, before anything reads HOME: in memory where the system has a
    //    file system there (files are written and synced on every run of an input).
    const QByteArray tmp = qgetenv("TMPDIR");
    // A non-empty TMPDIR wins; otherwise /dev/shm if it exists, else /tmp.
    const QString base = !tmp.isEmpty()                              ? QString::fromLocal8Bit(tmp)
                         : QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                     : QStringLiteral("/tmp");
    ScratchDir() = std::make_unique<QTemporaryDir>(base + QStringLiteral("/tavrine-fuzz-XXXXXX"));
    if (!ScratchDir()->isValid()) {
        std::fprintf(stderr, "fuzz: cannot make a scratch folder\n");
        std::abort();
    }
    // FuzzDir is first called here, after the folder exists, so its cached path is the scratch
    // folder's; it must not be called before this point.
    const QByteArray home = QFile::encodeName(FuzzDir());
    // The empty entry makes the folder itself; mkpath also succeeds when a folder already exists.
    for (const char* sub : {"", "/config", "/data"}) QDir().mkpath(FuzzDir() + QLatin1String(sub));
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/config");
    qputenv("XDG_DATA_HOME", home + "/data");
    // 2. The application object (settings and standard paths need its names).
    static QCoreApplication app(*argc, *argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavrine2"));
    // Resetting destroys the QTemporaryDir, which by default removes the folder and its files.
    std::atexit([] { ScratchDir().reset(); });
}

const QString& FuzzDir() {
    // Read once; later changes to ScratchDir leave this path as it was.
    static const QString path = ScratchDir()->path();
    return path;
}

QString FuzzWriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = FuzzDir() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

void FuzzFail(const char* what, const QString& details) {
    std::fprintf(stderr, "\n==== FUZZ FINDING: %s\n%s\n", what, details.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

QString FuzzText(FuzzedDataProvider& data, size_t maxLength) {
    // 0 reads UTF-8, 1 Latin-1, 2 raw UTF-16 code units.
    const int kind = data.ConsumeIntegralInRange(0, 2);
    if (kind == 2) {
        // Twice the length so that maxLength units fit; the halving drops an odd last byte, e.g. 5
        // bytes give 2 units.
        const std::string bytes = data.ConsumeRandomLengthString(maxLength * 2);
        return QString(reinterpret_cast<const QChar*>(bytes.data()), qsizetype(bytes.size() / 2));
    }
    const std::string bytes = data.ConsumeRandomLengthString(maxLength);
    return kind == 0 ? QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))
                     : QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

QString FuzzPick(FuzzedDataProvider& data, const QStringList& choices, size_t maxLength) {
    // The range includes choices.size(), one past the last choice, which means a fuzzed text; with
    // 5 choices, a pick of 5 goes to FuzzText.
    const int at = data.ConsumeIntegralInRange<int>(0, int(choices.size()));
    return at < choices.size() ? choices.at(at) : FuzzText(data, maxLength);
}

QString FuzzShow(const QString& text) {
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != u'\\' && u != u'"')
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
    }
    return out + u'"';
}

QString FuzzShow(const QStringList& texts) {
    QStringList shown;
    for (const QString& t : texts) shown << FuzzShow(t);
    return u'[' + shown.join(QStringLiteral(", ")) + u']';
}
