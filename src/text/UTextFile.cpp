/*
 * Reads and writes whole text files, recognising their encoding on read so that the same encoding
 * can be passed back on write. Decode picks the encoding from a leading byte-order mark, then
 * tries strict UTF-8, and falls back to the system ANSI code page. Encode reverses this, putting
 * the mark back for the encodings that carry one. Read and Write wrap these with file access and
 * raise Exception with the path and the system's error text on failure.
 */
#include "text/UTextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringConverter>

#include "base/UAnsiEncoding.h"
#include "base/UException.h"
#include "base/UFileWrite.h"

QString TTextFile::Decode(const QByteArray& bytes, TTextFileEncoding* encoding) {
    TTextFileEncoding found = TTextFileEncoding::Utf8;
    QString text;
    // The mark is stripped from the text. Only the UTF-8 mark and the two UTF-16 orders are
    // recognised, so any other leading bytes go to the UTF-8 test.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        found = TTextFileEncoding::Utf8Bom;
        text = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        found = TTextFileEncoding::Utf16LE;
        text = QStringDecoder(QStringConverter::Utf16LE)(QByteArrayView(bytes).sliced(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        found = TTextFileEncoding::Utf16BE;
        text = QStringDecoder(QStringConverter::Utf16BE)(QByteArrayView(bytes).sliced(2));
    } else {
        // Any invalid sequence sets hasError, which switches the whole file to the ANSI decoding.
        // An empty buffer reports Utf8.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = utf8(bytes);
        if (utf8.hasError()) {
            found = TTextFileEncoding::Ansi;
            text = TAnsiEncoding::System().Decode(bytes);
        }
    }
    // encoding is optional: callers that only need the text pass null.
    if (encoding) *encoding = found;
    return text;
}

QString TTextFile::Read(const QString& path, TTextFileEncoding* encoding) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"") + path + QStringLiteral("\". ") +
                        file.errorString());
    return Decode(file.readAll(), encoding);
}

QByteArray TTextFile::Encode(const QString& text, TTextFileEncoding& encoding) {
    // encoding is in-out, so a caller asking for ANSI learns here that the text was stored as
    // UTF-8 without a mark.
    if (encoding == TTextFileEncoding::Ansi && !TAnsiEncoding::System().CanEncode(text))
        encoding = TTextFileEncoding::Utf8;
    switch (encoding) {
        case TTextFileEncoding::Ansi:
            return TAnsiEncoding::System().Encode(text);
        case TTextFileEncoding::Utf8Bom:
            return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        case TTextFileEncoding::Utf16LE:
            return QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE)(text);
        case TTextFileEncoding::Utf16BE:
            return QByteArray("\xFE\xFF") + QStringEncoder(QStringConverter::Utf16BE)(text);
        case TTextFileEncoding::Utf8:
            break;
    }
    return text.toUtf8();
}

void TTextFile::Write(const QString& path, const QString& text, TTextFileEncoding& encoding) {
    const QByteArray bytes = Encode(text, encoding);
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file in
    // place; encoding may already have been changed by Encode when this throws.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !WriteFully(file, bytes) ||
        !file.commit())
        throw Exception(QStringLiteral("Cannot write file \"") + path + QStringLiteral("\". ") +
                        FileWriteError(file));
}

QString TTextFile::EncodingName(TTextFileEncoding encoding) {
    switch (encoding) {
        case TTextFileEncoding::Utf8:
            return QStringLiteral("UTF-8");
        case TTextFileEncoding::Utf8Bom:
            return QStringLiteral("UTF-8 + BOM");
        case TTextFileEncoding::Utf16LE:
            return QStringLiteral("Unicode");
        case TTextFileEncoding::Utf16BE:
            return QStringLiteral("Unicode Big Endian");
        case TTextFileEncoding::Ansi:
            // Ansi, and any value outside the enum, ends here.
            break;
    }
    return QStringLiteral("ANSI");
}
