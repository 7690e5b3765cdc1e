#include "text/UTxtFileLineCounter.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <sys/stat.h>
#endif

#include "base/UAnsiEncoding.h"
#include "base/UException.h"
#include "base/UStrUtils.h"
#include "base/UTextFileUtils.h"
#include "text/UBlockTextReader.h"
#include "text/UTextScan.h"

namespace {
// Splits text into lines as the block reader does: CR, LF and CR LF end a line; a break at
// the very end adds no empty line.
QStringList SplitLines(const QString& text) {
    QStringList lines;
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = p + text.size();
    while (p < end) {
        const char16_t* brk = TextScan::FindLineBreak(p, end);
        lines << QString(reinterpret_cast<const QChar*>(p), brk - p);
        if (brk == end) break;
        p = brk + 1;
        if (*brk == u'\r' && p < end && *p == u'\n') ++p;
    }
    return lines;
}
}  // namespace

QString GuessEncodingFromContent(const QString& fileName) {
    const QByteArray head = ReadFileHead(fileName, 4);
    if (head.size() < 4) return QStringLiteral("UTF-8");
    if (head[0] == 0 && head[2] == 0) return QStringLiteral("Unicode Big Endian");
    if (head[1] == 0 && head[3] == 0) return QStringLiteral("Unicode");
    return QStringLiteral("UTF-8");
}

QString DetectFileEncoding(const QString& fileName) {
    const QByteArray bom = ReadBom(fileName);
    return bom.isEmpty() ? GuessEncodingFromContent(fileName) : EncodingNameFromBom(bom);
}

void UseFirstLinesBlocks(TBlockTextReader& reader) {
    reader.BlockSize = FirstLinesBlockSize;
    reader.MemoryLimit = 0;  // not the whole file into memory at Open
}

void ReadFirstLines(const QString& fileName, int count, QStringList& lines,
                    const QString& encodingName, qsizetype maxLineChars) {
    TBlockTextReader reader;
    UseFirstLinesBlocks(reader);
    reader.Open(fileName);
    reader.SetEncodingName(encodingName);
    reader.SetStartPosition(0);
    lines.clear();
    while (reader.HasMore() && lines.size() < count) {
        reader.ReadLine();
        QStringView line = reader.CurrentLineView();
        while (!line.isEmpty() && line.back().unicode() <= 0x20) line.chop(1);
        if (maxLineChars >= 0 && line.size() > maxLineChars) line.truncate(maxLineChars);
        lines << line.toString();
    }
}

QString FirstLinesText(const QString& fileName, int count) {
    QStringList lines;
    ReadFirstLines(fileName, count, lines, DetectFileEncoding(fileName));
    QString text;
    for (const QString& line : lines) text += line + CRLF;
    return text;
}

QString FileTailText(const QString& fileName, qint64 byteCount) {
    QFile file(fileName);
    if (!file.exists()) return QString();
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"") + fileName + QStringLiteral("\". ") +
                        file.errorString());
    const qint64 count = qMin(byteCount, file.size());
    file.seek(file.size() - count);
    QByteArray bytes = file.read(count);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) bytes.truncate(nul);
    return TAnsiEncoding::System().Decode(bytes);
}

QString LastLinesText(const QString& fileName, int count) {
    const QString tail = FileTailText(fileName, 1048576);
    if (count == 0) return tail;
    const QStringList lines = SplitLines(tail);
    if (lines.size() <= count) return tail;
    QString text;
    for (qsizetype i = lines.size() - count; i < lines.size(); ++i) text += lines[i] + CRLF;
    return text;
}

QString FileHeadText(const QString& fileName, int charCount) {
    // A character takes at most four bytes (and the mark three): no need to load more.
    const QByteArray head = ReadFileHead(fileName, qint64(charCount) * 4 + 4);
    QString text = DecodeTextWithBom(head);
    if (text.size() > charCount) text.truncate(charCount);
    return text;
}

QString FilePreviewText(const QString& fileName, qint64 lineCount) {
    const QString trailer = CRLF + CRLF + QStringLiteral("...") + CRLF + CRLF + CRLF;
    if (lineCount < 3 && FileSizeOf(fileName) > 100000)
        return FileHeadText(fileName, 100000) + trailer;
    if (lineCount <= 100) return FirstLinesText(fileName, 100);
    return FirstLinesText(fileName, 80) + trailer + LastLinesText(fileName, 20);
}

qint64 FileSizeOf(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"") + fileName + QStringLiteral("\". ") +
                        file.errorString());
    return file.size();
}

QString FileSizeText(qint64 size) {
    auto withLocalePoint = [](QString text) {
        return text.replace(u'.', QLocale::system().decimalPoint());
    };
    if (size < 1024) return QString::number(size) + QStringLiteral(" Bytes");
    if (size < 1048576)
        return withLocalePoint(QString::asprintf("%3.3f", double(size) / 1024)) + " KB";
    if (size < 1073741824)
        return withLocalePoint(QString::asprintf("%3.3f", double(size) / 1048576)) + " MB";
    return withLocalePoint(QString::asprintf("%8.3f", double(size) / 1073741824)) + " GB";
}

QString FileSizeText(const QString& fileName) {
    return FileSizeText(FileSizeOf(fileName));
}

QDateTime FileModifiedTime(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists()) return QDateTime();
    return info.lastModified().toLocalTime();
}

qint64 CountFileLines(const QString& fileName) {
    return TTxtFileLineCounter(fileName).CountLines();
}

// Line counting:
// 1. The encoding decides the unit: UTF-16 files count code units (LF 0A 00 / 00 0A),
//    all others bytes.
// 2. The file is read in chunks (ChunkSize); every LF counts, and every CR that an LF does not
//    follow (old Macintosh line ends), a CR LF pair once even when a chunk cuts it.
// 3. An unterminated last line counts one more: not when the file ends with a line break,
//    or with a line break and one NUL byte, or is one NUL byte.
qint64 TTxtFileLineCounter::CountLines() {
    // 1.
    QString name;
    try {
        name = DetectFileEncoding(FileName);
    } catch (const std::exception&) {
        return 0;
    }
    const bool wide =
        name == QLatin1String("Unicode") || name == QLatin1String("Unicode Big Endian");
    const bool big = name == QLatin1String("Unicode Big Endian");

    // 2.
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return 0;
    const qint64 size = file.size();
    if (size == 0) return 0;
    qint64 count = 0;
    bool prevCR = false;
    char last[2] = {0, 0};  // the file's last two bytes
    qint64 total = 0;
    auto countChunk = [&](const char* bytes, qint64 got) {
        count += wide ? TextScan::CountLineBreaks16(bytes, got & ~qint64(1), big, prevCR)
                      : TextScan::CountLineBreaks8(bytes, got, prevCR);
        if (got >= 2) {
            last[0] = bytes[got - 2];
            last[1] = bytes[got - 1];
        } else {
            last[0] = last[1];
            last[1] = bytes[0];
        }
        total += got;
    };
    qint64 offset = 0;
    bool done = false;
#ifdef Q_OS_LINUX
    // Each chunk is mapped rather than copied: the scan then runs over the page cache
    // itself, which is what makes counting as fast as the system's own line counter. The
    // size is checked before each chunk, so a file cut short meanwhile ends the count.
    while (!done) {
        struct stat st;
        if (::fstat(file.handle(), &st) != 0) break;
        if (offset >= qint64(st.st_size)) {
            done = true;
            break;
        }
        const qint64 got = qMin(ChunkSize, qint64(st.st_size) - offset);
        void* view = ::mmap(nullptr, size_t(got), PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                            file.handle(), offset);
        if (view == MAP_FAILED) break;
        countChunk(static_cast<const char*>(view), got);
        ::munmap(view, size_t(got));
        offset += got;
    }
#endif
    // What could not be mapped is read.
    if (!done && file.seek(offset)) {
        std::vector<char> buffer(size_t(qMin(ChunkSize, size)));
        for (;;) {
            const qint64 got = file.read(buffer.data(), qint64(buffer.size()));
            if (got <= 0) break;
            countChunk(buffer.data(), got);
        }
    }
    if (total == 0) return 0;

    // 3.
    auto isBreak = [](char c) { return c == '\n' || c == '\r'; };
    bool terminated;
    if (wide) {
        const unsigned unit = big ? (unsigned(uchar(last[0])) << 8 | uchar(last[1]))
                                  : (unsigned(uchar(last[1])) << 8 | uchar(last[0]));
        terminated = total >= 2 && (unit == 0x0A || unit == 0x0D);
    } else {
        terminated = isBreak(last[1]) || (total >= 2 && last[1] == 0 && isBreak(last[0])) ||
                     (total == 1 && last[1] == 0);
    }
    return terminated ? count : count + 1;
}
