#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QFileDevice;

// Writes every byte to the open file. A write that takes only part of the bytes (the disk
// fills up on the way) is followed by one for the rest, so that a failure carries the
// system's own reason ("No space left on device") and not a bare "Unknown error". Answers
// false when not all bytes could be written; FileWriteError then says why.
bool WriteFully(QFileDevice& file, QByteArrayView bytes);
// The reason of the file's last failure, as the system gives it.
QString FileWriteError(const QFileDevice& file);

// A file that holds a secret (a logon with its password): created empty when missing, and
// readable and writable by its owner only (mode 0600). Files are rewritten through a copy
// that takes the old file's mode, so the file keeps it. Raises an error naming the file
// when it cannot be created or its mode cannot be set.
void KeepFileToOwner(const QString& path);
