/*
 * Reads and decodes text files. A byte-order mark picks UTF-8 or UTF-16. Text without a mark is
 * tried as strict UTF-8 and otherwise decoded in the system ANSI code page. ReadTextFileWithBom
 * reads the whole file and hands it to DecodeTextWithBom, while ReadBom looks only at the first
 * bytes through ReadFileHead and EncodingNameFromBom names the mark it finds. SameFilePath
 * compares two paths after canonicalising them.
 */
#include "base/UTextFileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>

#include "base/UAnsiEncoding.h"
#include "base/UException.h"

QString DecodeUtf8OrAnsi(QByteArrayView bytes) {
    // The stateless decoder takes all the bytes in one call. Any invalid sequence sets hasError,
    // and then the whole text is decoded as ANSI; replacement characters are never kept.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    return TAnsiEncoding::System().Decode(bytes.data(), bytes.size());
}

QString DecodeTextWithBom(const QByteArray& bytes) {
    // Each branch cuts off the mark before decoding, so the mark never appears as a character in
    // the result.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE")) {
        auto decode = QStringDecoder(QStringConverter::Utf16LE);
        return decode(QByteArrayView(bytes).sliced(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        auto decode = QStringDecoder(QStringConverter::Utf16BE);
        return decode(QByteArrayView(bytes).sliced(2));
    }
    return DecodeUtf8OrAnsi(bytes);
}

QString ReadTextFileWithBom(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"") + path + QStringLiteral("\". ") +
                        file.errorString());
    return DecodeTextWithBom(file.readAll());
}

namespace {
QString CanonicalPath(const QString& path) {
    const QFileInfo info(path);
    // canonicalFilePath needs an existing file. For a file not yet made, its folder is resolved
    // and the file name is appended.
    if (info.exists()) return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // When the folder is missing too, only "." and ".." are resolved and symbolic links are not
    // followed.
    if (folder.isEmpty()) return QDir::cleanPath(info.absoluteFilePath());
    return folder + u'/' + info.fileName();
}
}  // namespace

bool SameFilePath(const QString& a, const QString& b) {
    // Without this check an empty path could resolve to the working folder and match it.
    if (a.isEmpty() || b.isEmpty()) return false;
    return CanonicalPath(a) == CanonicalPath(b);
}

QByteArray ReadFileHead(const QString& fileName, qint64 count) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"") + fileName + QStringLiteral("\". ") +
                        file.errorString());
    return file.read(count);
}

QByteArray ReadBom(const QString& fileName) {
    const QByteArray head = ReadFileHead(fileName, 3);
    // Fewer than two bytes cannot hold any of the marks.
    if (head.size() < 2) return QByteArray();
    // The three-byte UTF-8 mark is tested first. A UTF-16 mark keeps only its two bytes, so the
    // third byte, which belongs to the content, is left out.
    if (head.size() == 3 && head.startsWith("\xEF\xBB\xBF")) return head;
    if (head.startsWith("\xFE\xFF") || head.startsWith("\xFF\xFE")) return head.left(2);
    return QByteArray();
}

QString EncodingNameFromBom(const QByteArray& bom) {
    if (bom == QByteArray("\xEF\xBB\xBF")) return QStringLiteral("UTF-8");
    if (bom == QByteArray("\xFF\xFE")) return QStringLiteral("Unicode");
    if (bom == QByteArray("\xFE\xFF")) return QStringLiteral("Unicode Big Endian");
    return QStringLiteral("Ansi");
}
