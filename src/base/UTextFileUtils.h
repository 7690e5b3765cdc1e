#pragma once

#include <QByteArray>
#include <QString>

// Decodes a whole text: by its byte-order mark (UTF-8, UTF-16 LE or BE); without one as
// UTF-8 when it is valid UTF-8 throughout, otherwise in the system ANSI code page.
QString DecodeTextWithBom(const QByteArray& bytes);

// Text without a byte-order mark: UTF-8 when valid throughout, otherwise ANSI.
QString DecodeUtf8OrAnsi(QByteArrayView bytes);

// Reads a whole text file as DecodeTextWithBom does; raises an error naming the file
// when it cannot be read.
QString ReadTextFileWithBom(const QString& path);

// Whether two paths name the same file: compared after resolving ".", "..", a relative
// start and symbolic links (of the file when it exists, else of its folder). Empty paths
// name no file.
bool SameFilePath(const QString& a, const QString& b);
