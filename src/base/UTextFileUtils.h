#pragma once

#include <QByteArray>
#include <QString>

// The first `count` bytes of a file (fewer when it is shorter). Raises the file's open
// error when it cannot be opened.
QByteArray ReadFileHead(const QString& fileName, qint64 count);
// The byte-order mark at the start of the file: EF BB BF, FE FF, FF FE or empty. Raises the
// file's open error when it cannot be opened.
QByteArray ReadBom(const QString& fileName);
// "UTF-8", "Unicode", "Unicode Big Endian" for the marks; "Ansi" for anything else.
QString EncodingNameFromBom(const QByteArray& bom);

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
