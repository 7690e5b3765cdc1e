/*
 * Mounts a size-limited tmpfs over a fresh temporary folder and detaches it in the destructor.
 * SetReadOnly remounts it with the same size options.
 */
#include "tests/common/SmallDisk.h"

#include <sys/mount.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

TSmallDisk::TSmallDisk(qint64 bytes) : FOptions("size=" + QByteArray::number(bytes)) {
    // With no valid temp folder, FMounted stays false, so Ready() is false and the destructor does
    // nothing.
    if (!FDir.isValid()) return;
    FMounted = ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0,
                       FOptions.constData()) == 0;
}

TSmallDisk::~TSmallDisk() {
    // MNT_DETACH unmounts lazily, so a file a test still holds open does not block it.
    if (FMounted) ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
}

QString TSmallDisk::Write(const QString& name, const QByteArray& bytes) const {
    const QString path = File(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return path;
}

void TSmallDisk::Fill(qint64 leave) const {
    QFile filler(File(QStringLiteral(".filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return;
    const QByteArray page(4096, 'f');
    // Writes 4096-byte pages until a write comes back short, which means the disk is full.
    while (filler.write(page) == page.size()) {
    }
    // Whole pages given back: tmpfs counts its room in pages.
    filler.resize(qMax<qint64>(0, (filler.size() / 4096) * 4096 - leave));
}

bool TSmallDisk::SetReadOnly(bool readOnly) const {
    if (!FMounted) return false;
    // FOptions is passed again so the remount keeps the size limit.
    return ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs",
                   MS_REMOUNT | (readOnly ? MS_RDONLY : 0), FOptions.constData()) == 0;
}
