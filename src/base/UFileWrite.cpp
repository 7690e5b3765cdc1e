#include "base/UFileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileDevice>
#include <cerrno>
#include <cstring>

#include "base/UException.h"

bool WriteFully(QFileDevice& file, QByteArrayView bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
        // A partial write sets no error; the next one, for the rest, fails with the reason.
        if (written < 0) return false;
        if (written == 0) {
            // Nothing taken and no error set: no progress is possible.
            if (file.error() == QFileDevice::NoError) errno = EIO;
            return false;
        }
        done += written;
    }
    return true;
}

QString FileWriteError(const QFileDevice& file) {
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty() &&
        file.errorString() != QLatin1String("Unknown error"))
        return file.errorString();
    // Qt kept no reason: the system's last one is the write's.
    return errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                      : QStringLiteral("Unknown error");
}

void KeepFileToOwner(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // 1. Created for the owner only when missing (never readable by others on the way).
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Exception(QStringLiteral("Cannot create file \"") + path + QStringLiteral("\": ") +
                        QString::fromLocal8Bit(std::strerror(errno)));
    // 2. An existing file loses what others may do with it.
    const int rc = ::fchmod(fd, S_IRUSR | S_IWUSR);
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        throw Exception(QStringLiteral("Cannot make file \"") + path +
                        QStringLiteral("\" private to its owner: ") +
                        QString::fromLocal8Bit(std::strerror(error)));
}
