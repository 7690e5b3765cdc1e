#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A file system of its own for one test: a tmpfs of `bytes` mounted on a fresh folder, so
// that a test can fill it up (writes then fail with "No space left on device") or make it
// read-only. Mounting needs the right to (root); Ready() says whether it could be made, and
// a test skips without it. Unmounted when destroyed.
class TSmallDisk {
public:
    explicit TSmallDisk(qint64 bytes);
    ~TSmallDisk();
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    bool Ready() const { return FMounted; }
    QString Path() const { return FDir.path(); }
    QString File(const QString& name) const { return FDir.filePath(name); }
    // Writes bytes to a file inside it (folders made as needed) and answers its path.
    QString Write(const QString& name, const QByteArray& bytes) const;
    // Fills the free room with a file ".filler", leaving `leave` bytes (whole pages of 4096)
    // free.
    void Fill(qint64 leave = 0) const;
    // Mounts it again, read-only or writable; false when that fails.
    bool SetReadOnly(bool readOnly) const;

private:
    QTemporaryDir FDir;
    QByteArray FOptions;
    bool FMounted = false;
};
