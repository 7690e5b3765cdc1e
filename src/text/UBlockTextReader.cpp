#include "text/UBlockTextReader.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "base/UAnsiEncoding.h"
#include "base/UException.h"
#include "base/ULogger.h"
#include "base/UTextFileUtils.h"
#include "text/UTextScan.h"

namespace {
qint64 GBlockSize = TBlockTextReader::StandardBlockSize;
qint64 GMemoryLimit = TBlockTextReader::StandardMemoryLimit;

// The decode table of the system code page and whether it keeps ASCII as it is.
struct TAnsiTable {
    char16_t Table[256];
    bool AsciiIdentity = true;
    int CodePage = -1;
};

const TAnsiTable& AnsiTable() {
    static TAnsiTable table;
    const TAnsiEncoding& ansi = TAnsiEncoding::System();
    if (table.CodePage != ansi.CodePage()) {
        table.AsciiIdentity = true;
        for (int b = 0; b < 256; ++b) {
            table.Table[b] = ansi.DecodeByte(static_cast<unsigned char>(b));
            if (b < 0x80 && table.Table[b] != char16_t(b)) table.AsciiIdentity = false;
        }
        table.CodePage = ansi.CodePage();
    }
    return table;
}

QString ChangedWhileRead(const QString& change) {
    return QStringLiteral("the file changed while it was read (") + change + u')';
}

// The names, as written for KnownEncodingName: letter case, blanks, dashes and underscores
// taken out.
QString EncodingKey(const QString& name) {
    QString key;
    key.reserve(name.size());
    for (QChar c : name)
        if (c != u' ' && c != u'-' && c != u'_' && c != u'\t') key += c.toLower();
    return key;
}
}  // namespace

QString TBlockTextReader::KnownEncodingName(const QString& name) {
    static const char* const names[] = {"Auto Detect", "Ansi", "UTF-8", "Unicode",
                                        "Unicode Big Endian"};
    const QString key = EncodingKey(name);
    if (key.isEmpty()) return QStringLiteral("Auto Detect");
    for (const char* known : names)
        if (key == EncodingKey(QLatin1String(known))) return QLatin1String(known);
    return QString();
}

qint64 TBlockTextReader::DefaultBlockSize() {
    return GBlockSize;
}
void TBlockTextReader::SetDefaultBlockSize(qint64 bytes) {
    GBlockSize = bytes;
}
qint64 TBlockTextReader::DefaultMemoryLimit() {
    return GMemoryLimit;
}
void TBlockTextReader::SetDefaultMemoryLimit(qint64 bytes) {
    GMemoryLimit = bytes;
}

TBlockTextReader::TBlockTextReader() : BlockSize(GBlockSize), MemoryLimit(GMemoryLimit) {}

TBlockTextReader::~TBlockTextReader() = default;

void TBlockTextReader::Open(const QString& fileName) {
    FFileName = fileName;
    FBom = ReadBom(fileName);
    FFile.reset();
    FMemory.clear();
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Exception(QStringLiteral("Cannot open file \"") + fileName + QStringLiteral("\". ") +
                        file->errorString());
    FSize = file->size();
    struct stat info {};
    if (::fstat(file->handle(), &info) == 0) {
        FStamp.Device = quint64(info.st_dev);
        FStamp.Inode = quint64(info.st_ino);
        FStamp.Size = qint64(info.st_size);
        FStamp.ModifiedSec = qint64(info.st_mtim.tv_sec);
        FStamp.ModifiedNsec = qint64(info.st_mtim.tv_nsec);
        FStamped = true;
    } else {
        FStamped = false;  // nothing to compare with later
    }
    FInMemory = FSize < MemoryLimit;
    if (FInMemory) {
        FMemory.resize(FSize);
        if (file->read(FMemory.data(), FSize) != FSize)
            throw Exception(QStringLiteral("Cannot read file \"") + fileName +
                            QStringLiteral("\". ") + file->errorString());
    }
    FFile = std::move(file);
    FBufferPos = -1;
    FBufferCount = 0;
    FOddByteLogged = false;
    SetEncodingName(QStringLiteral("Auto Detect"));
    FStartPosition = 0;
    Reset();
}

void TBlockTextReader::SetEncodingName(const QString& name) {
    const QString known = KnownEncodingName(name);
    if (known.isEmpty())
        throw Exception(QStringLiteral("Unknown encoding \"") + name + QStringLiteral("\" for ") +
                        FFileName +
                        QStringLiteral(": the encodings are Auto Detect, Ansi, UTF-8, Unicode "
                                       "and Unicode Big Endian."));
    const bool automatic = known == QLatin1String("Auto Detect");
    if (automatic)
        // Without a byte-order mark the text is taken as UTF-8; lines that are not valid
        // UTF-8 are read in the ANSI code page, so ANSI files read as they always did.
        FEncodingName = FBom.isEmpty() ? QStringLiteral("UTF-8") : EncodingNameFromBom(FBom);
    else
        FEncodingName = known;
    GlobalLog()->Debug(QStringLiteral("BlockTextReader EncodingName ") + FEncodingName);
    if (FEncodingName == QLatin1String("Unicode Big Endian"))
        FDecoder = TDecoder::Utf16BE;
    else if (FEncodingName == QLatin1String("Unicode"))
        FDecoder = TDecoder::Utf16LE;
    else if (FEncodingName == QLatin1String("UTF-8"))
        FDecoder = automatic && FBom.isEmpty() ? TDecoder::Utf8OrAnsi : TDecoder::Utf8;
    else
        FDecoder = TDecoder::Ansi;
    Reset();
}

void TBlockTextReader::SetStartPosition(qint64 position) {
    FStartPosition = qBound<qint64>(0, position, FSize);
    Reset();
}

void TBlockTextReader::Reset() {
    FStreamPos = FStartPosition;
    FTextLen = 0;
    FPos = 0;
    FInvalid.clear();
    FInvalidIndex = 0;
    FLine = QStringView();
    FLineNumber = 0;
    FLineInvalidOffset = -1;
    FLineStartOffset = 0;
    FAnsiLineCount = 0;
    FFirstAnsiLine = 0;
    FFirstBlock = true;
    FBlockStart = FStartPosition;
    FTailCount = 0;
}

const char* TBlockTextReader::BytesAt(qint64 position, qint64 count) {
    if (FInMemory) return FMemory.constData() + position;
    // The block end is found in the bytes that are then decoded first: read once.
    if (position == FBufferPos && count <= FBufferCount) return FBuffer.constData();
    if (FBuffer.size() < count) FBuffer.resize(count);
    FBufferCount = 0;
    if (!FFile->seek(position) || FFile->read(FBuffer.data(), count) != count) {
        // Most often the file was cut short by another program: say how it changed.
        const QString change = FileChange();
        Fail(change.isEmpty() ? QStringLiteral("it cannot be read at byte ") +
                                    QString::number(position) + QStringLiteral(": ") +
                                    FFile->errorString()
                              : ChangedWhileRead(change),
             FBlockStart);
    }
    FBufferPos = position;
    FBufferCount = count;
    return FBuffer.constData();
}

namespace {
// The line break units of a run of bytes, in one of the two widths.
struct TBreaks {
    bool Wide;
    bool BigEndian;

    unsigned UnitAt(const char* p) const {
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        if (!Wide) return u[0];
        return BigEndian ? (unsigned(u[0]) << 8 | u[1]) : (unsigned(u[1]) << 8 | u[0]);
    }
    static bool IsBreak(unsigned unit) { return unit == 0x0A || unit == 0x0D; }
    // Byte index of the last break unit in [p, p + n), or -1.
    qint64 Last(const char* p, qint64 n) const {
        const qint64 step = Wide ? 2 : 1;
        for (qint64 i = (n / step - 1) * step; i >= 0; i -= step)
            if (IsBreak(UnitAt(p + i))) return i;
        return -1;
    }
    // Byte index of the first break unit in [p, p + n), or n.
    qint64 First(const char* p, qint64 n) const {
        if (!Wide) return TextScan::FindLineBreak8(p, p + n) - p;
        for (qint64 i = 0; i + 1 < n; i += 2)
            if (IsBreak(UnitAt(p + i))) return i;
        return n;
    }
};
}  // namespace

qint64 TBlockTextReader::AfterBreak(qint64 at) {
    const TBreaks breaks{IsWide(), FDecoder == TDecoder::Utf16BE};
    const qint64 step = IsWide() ? 2 : 1;
    const bool cr = breaks.UnitAt(BytesAt(at, step)) == 0x0D;
    if (cr && at + 2 * step <= FSize && breaks.UnitAt(BytesAt(at + step, step)) == 0x0A)
        return at + 2 * step;
    return at + step;
}

qint64 TBlockTextReader::NextBreak(qint64 from, qint64 to) {
    const TBreaks breaks{IsWide(), FDecoder == TDecoder::Utf16BE};
    const qint64 chunk = qMax<qint64>(4, BlockSize & ~qint64(1));
    for (qint64 pos = from; pos < to; pos += chunk) {
        const qint64 n = qMin(chunk, to - pos);
        const qint64 at = breaks.First(BytesAt(pos, n), n);
        if (at < n) return pos + at;
    }
    return to;
}

// The end of the block that starts at start: after the last line break within BlockSize
// bytes, else (a line longer than that) after the next line break, else the end of the
// file. A CR LF pair stays in one block, and so does the half UTF-16 character that may end
// the file with the line break before it (alone it would make one more, empty line).
qint64 TBlockTextReader::BlockEnd(qint64 start) {
    const qint64 blockSize = qMax<qint64>(4, BlockSize & ~qint64(1));
    if (FSize - start <= blockSize) return FSize;
    const TBreaks breaks{IsWide(), FDecoder == TDecoder::Utf16BE};
    const qint64 step = IsWide() ? 2 : 1;
    const char* bytes = BytesAt(start, blockSize);
    const qint64 last = breaks.Last(bytes, blockSize);
    qint64 end = FSize;
    if (last >= 0) {
        // Only a CR that ends the bytes may have its LF after them.
        if (last + step == blockSize && breaks.UnitAt(bytes + last) == 0x0D)
            end = AfterBreak(start + last);
        else
            end = start + last + step;
    } else {
        const qint64 next = NextBreak(start + blockSize, FSize);
        if (next < FSize && FSize - next >= step) end = AfterBreak(next);
    }
    return FSize - end < step ? FSize : end;
}

// A line that is not valid UTF-8, decoded into out: with "Auto Detect" in the ANSI code
// page; with UTF-8 chosen as UTF-8 where its sequences are valid, each stray byte as its
// ANSI character (what the bad file shows of it). Answers the code units written.
qsizetype TBlockTextReader::DecodeInvalidLine(qint64 start, qint64 end, char16_t* out) {
    const TAnsiTable& table = AnsiTable();
    const qint64 count = end - start;
    const char* bytes = BytesAt(start, count);
    if (FDecoder == TDecoder::Utf8OrAnsi) {
        TextScan::DecodeSingleByte(bytes, count, table.Table, table.AsciiIdentity, out);
        return count;
    }
    qsizetype units = 0;
    for (qint64 i = 0; i < count;) {
        qsizetype valid = 0;
        units += TextScan::DecodeUtf8Prefix(bytes + i, count - i, out + units, valid);
        i += valid;
        if (i < count) out[units++] = table.Table[static_cast<unsigned char>(bytes[i++])];
    }
    return units;
}

// UTF-8 decoding of the bytes start..end (whole lines) into FText, chunk by chunk:
// 1. A chunk is decoded up to its first byte that begins no valid sequence (a chunk end
//    inside a sequence is moved back before it).
// 2. The start of the line that holds that byte is found (the last line break before it,
//    in this chunk or an earlier one), and the end of that line (the next line break).
// 3. That line is decoded again from its start as an invalid line and noted; decoding
//    goes on after it.
qsizetype TBlockTextReader::DecodeUtf8Block(qint64 start, qint64 end) {
    const qint64 chunk = qMax<qint64>(4, BlockSize & ~qint64(1));
    const TBreaks breaks{false, false};
    qsizetype units = 0;
    qint64 lineStart = start;  // the line being decoded: where it starts in the file
    qsizetype lineUnit = 0;    // and in the text
    for (qint64 pos = start; pos < end;) {
        // 1.
        qint64 n = qMin(chunk, end - pos);
        const char* bytes = BytesAt(pos, n);
        if (pos + n < end) n -= TextScan::Utf8IncompleteTail(bytes, n);
        qsizetype valid = 0;
        const qsizetype written = TextScan::DecodeUtf8Prefix(bytes, n, FText.data() + units, valid);
        const qint64 last = breaks.Last(bytes, valid);
        if (last >= 0) {
            lineStart = pos + last + 1;
            lineUnit =
                units + written - TextScan::Utf16LengthOfUtf8(bytes + last + 1, valid - last - 1);
        }
        units += written;
        if (valid == n) {
            pos += n;
            continue;
        }
        // 2.
        const qint64 stray = pos + valid;
        const auto strayByte = static_cast<unsigned char>(bytes[valid]);
        const qint64 lineEnd = NextBreak(stray, end);
        // 3.
        units = lineUnit + DecodeInvalidLine(lineStart, lineEnd, FText.data() + lineUnit);
        FInvalid.push_back({lineUnit, lineStart, stray, strayByte});
        pos = lineStart = lineEnd;
        lineUnit = units;
    }
    return units;
}

// Block loading:
// 1. The block runs from the stream position to just after a line break (see BlockEnd),
//    so that every line lies in one block.
// 2. Its bytes are decoded: ANSI and UTF-16 in one pass (a last odd byte of a UTF-16 file,
//    half a character, is left out with a warning), UTF-8 line by line where a line is not
//    valid (see DecodeUtf8Block).
// 3. In the first block after Open or Reset a byte-order mark is skipped: a leading
//    U+FEFF, or with ANSI decoding the three characters of a UTF-8 mark in the first line.
void TBlockTextReader::LoadNextBlock() {
    // 1.
    const qint64 start = FStreamPos;
    FBlockStart = start;
    const qint64 end = BlockEnd(start);
    const qint64 chunk = qMax<qint64>(4, BlockSize & ~qint64(1));
    if (FInMemory && end - start > 4 * chunk) {
        // A line of many blocks (16 MiB with the standard size): its decoded text is twice
        // its size, so the copy of the file goes, and the file is read from disk from now on.
        FMemory = QByteArray();
        FInMemory = false;
    }
    FStreamPos = end;
    FPos = 0;
    FInvalid.clear();
    FInvalidIndex = 0;

    // 2.
    const qint64 count = end - start;
    const size_t needed = size_t(IsWide() ? count / 2 : count) + 16;
    if (FText.size() < needed) {
        std::vector<char16_t>().swap(FText);  // the old text is not needed: no copy of it
        FText.resize(needed);
    }
    bool ansi = FDecoder == TDecoder::Ansi;
    switch (FDecoder) {
        case TDecoder::Utf16LE:
        case TDecoder::Utf16BE: {
            const qint64 even = count & ~qint64(1);
            FTextLen = 0;
            for (qint64 pos = 0; pos < even;) {
                const qint64 n = qMin(chunk, even - pos);
                TextScan::DecodeUtf16(BytesAt(start + pos, n), n, FDecoder == TDecoder::Utf16BE,
                                      FText.data() + FTextLen);
                FTextLen += n / 2;
                pos += n;
            }
            if (count & 1 && !FOddByteLogged) {
                FOddByteLogged = true;
                GlobalLog()->Debug(QStringLiteral("BlockTextReader ") + FFileName +
                                   QStringLiteral(" ends with half a UTF-16 character"));
            }
            break;
        }
        case TDecoder::Utf8:
        case TDecoder::Utf8OrAnsi:
            FTextLen = DecodeUtf8Block(start, end);
            ansi =
                FDecoder == TDecoder::Utf8OrAnsi && !FInvalid.empty() && FInvalid[0].Start == start;
            break;
        case TDecoder::Ansi: {
            const TAnsiTable& table = AnsiTable();
            for (qint64 pos = 0; pos < count; pos += chunk) {
                const qint64 n = qMin(chunk, count - pos);
                TextScan::DecodeSingleByte(BytesAt(start + pos, n), n, table.Table,
                                           table.AsciiIdentity, FText.data() + pos);
            }
            FTextLen = count;
            break;
        }
    }

    // 3. Only at the very start of the file: the same characters further on are text.
    if (FFirstBlock) {
        FFirstBlock = false;
        if (start == 0 && FTextLen > 0 && FText[0] == u'\uFEFF')
            FPos = 1;
        else if (start == 0 && ansi && FTextLen >= 3 &&
                 QStringView(FText.data(), 3) == QStringView(u"\u00EF\u00BB\u00BF"))
            FPos = 3;
    }

    // 4.
    CheckUnchanged(end);
}

// A file that another program changes while it is read (a log cut short or rotated, a
// file written anew) must not give rows that were never in it, nor the same rows twice:
// after each block is read the file must still be the one opened, of the size it had, not
// written since, and still hold the last bytes of the block before as they were read (a
// rewrite within the clock's resolution leaves the time as it was).
void TBlockTextReader::CheckUnchanged(qint64 blockEnd) {
    QString change = FileChange();
    if (change.isEmpty() && FTailCount > 0) {
        char now[TailSize];
        if (::pread(FFile->handle(), now, size_t(FTailCount), off_t(FTailPos)) != FTailCount ||
            std::memcmp(now, FTail, size_t(FTailCount)) != 0)
            change = QStringLiteral("it no longer holds the bytes before byte ") +
                     QString::number(FTailPos + FTailCount) + QStringLiteral(" that were read");
    }
    if (!change.isEmpty()) Fail(ChangedWhileRead(change), FBlockStart);
    // The tail of this block: from the copy in memory, else as the file holds it now, just
    // after the block was read from it and found unchanged.
    FTailCount = int(qMin<qint64>(TailSize, blockEnd));
    FTailPos = blockEnd - FTailCount;
    if (FInMemory)
        std::memcpy(FTail, FMemory.constData() + FTailPos, size_t(FTailCount));
    else if (::pread(FFile->handle(), FTail, size_t(FTailCount), off_t(FTailPos)) != FTailCount)
        Fail(QStringLiteral("it cannot be read at byte ") + QString::number(FTailPos),
             FBlockStart);
}

QString TBlockTextReader::FileChange() {
    if (!FStamped) return QString();
    struct stat info {};
    if (::fstat(FFile->handle(), &info) != 0)
        return QStringLiteral("it cannot be examined: ") +
               QString::fromLocal8Bit(std::strerror(errno));
    const qint64 size = qint64(info.st_size);
    if (size < FStamp.Size)
        return QStringLiteral("it was cut short from ") + QString::number(FStamp.Size) +
               QStringLiteral(" to ") + QString::number(size) + QStringLiteral(" bytes");
    if (size > FStamp.Size)
        return QStringLiteral("it grew from ") + QString::number(FStamp.Size) +
               QStringLiteral(" to ") + QString::number(size) + QStringLiteral(" bytes");
    if (qint64(info.st_mtim.tv_sec) != FStamp.ModifiedSec ||
        qint64(info.st_mtim.tv_nsec) != FStamp.ModifiedNsec)
        return QStringLiteral("it was written to");
    struct stat named {};
    if (::stat(QFile::encodeName(FFileName).constData(), &named) != 0)
        return QStringLiteral("it was removed or renamed");
    if (quint64(named.st_dev) != FStamp.Device || quint64(named.st_ino) != FStamp.Inode)
        return QStringLiteral("its name now stands for another file");
    return QString();
}

void TBlockTextReader::Fail(const QString& reason, qint64 position) {
    // Nothing more is handed out: the reader stands at the end.
    FStreamPos = FSize;
    FTextLen = 0;
    FPos = 0;
    FLine = QStringView();
    FInvalid.clear();
    FInvalidIndex = 0;
    throw ESourceReadError(QStringLiteral("Reading ") + FFileName + QStringLiteral(" stopped: ") +
                           reason + QStringLiteral("; it was read up to byte ") +
                           QString::number(position) + QStringLiteral(" of ") +
                           QString::number(FSize) + u'.');
}

void TBlockTextReader::ReadLine() {
    FLineInvalidOffset = -1;
    for (;;) {
        if (FPos == FTextLen && FStreamPos < FSize) {
            LoadNextBlock();
            continue;
        }
        const char16_t* text = FText.data();
        const char16_t* begin = text + FPos;
        const char16_t* end = text + FTextLen;
        const char16_t* brk = TextScan::FindLineBreak(begin, end);
        FLine = QStringView(begin, brk - begin);
        FPos = brk - text;
        if (brk < end) {
            ++FPos;
            if (*brk == u'\r' && brk + 1 < end && brk[1] == u'\n') ++FPos;
        }
        // A line that was not valid UTF-8 (lines come in order; one entry per line).
        if (FInvalidIndex < FInvalid.size() && FInvalid[FInvalidIndex].Unit <= brk - text) {
            const TInvalidLine& invalid = FInvalid[FInvalidIndex++];
            if (FDecoder == TDecoder::Utf8OrAnsi) {
                if (FAnsiLineCount++ == 0) FFirstAnsiLine = FLineNumber + 1;
            } else {
                FLineInvalidOffset = invalid.Offset;
                FLineStartOffset = invalid.Start;
                FLineInvalidByte = invalid.Byte;
            }
        }
        break;
    }
    ++FLineNumber;
}

qint64 TBlockTextReader::LineStartPosition(qint64 lineNo) {
    if (lineNo <= 1) return 0;
    // Line breaks are found on the raw bytes: CR and LF are the same bytes in ANSI and
    // UTF-8 text, and the same code units in UTF-16. A CR ends a line; an LF ends one
    // unless it follows a CR (even one at the end of the previous chunk).
    const bool wide = FDecoder == TDecoder::Utf16LE || FDecoder == TDecoder::Utf16BE;
    const bool big = FDecoder == TDecoder::Utf16BE;
    const qint64 step = wide ? 2 : 1;
    // Half a UTF-16 character after the last line break begins no line.
    const auto lineAt = [&](qint64 position) { return FSize - position < step ? FSize : position; };
    const qint64 wanted = lineNo - 1;  // breaks before the line
    qint64 breaks = 0;
    bool prevCR = false;
    const qint64 chunk = 1 << 20;
    for (qint64 pos = 0; pos + step <= FSize; pos += chunk) {
        const qint64 count = qMin(chunk, (FSize - pos) & ~(step - 1));
        const char* bytes = BytesAt(pos, count);
        for (qint64 i = 0; i + step <= count; i += step) {
            if (!wide) {
                // Jump to the next CR or LF.
                const char* next = TextScan::FindLineBreak8(bytes + i, bytes + count);
                if (next == bytes + count) {
                    if (prevCR && breaks == wanted && i < count) return lineAt(pos + i);
                    prevCR = false;
                    break;
                }
                const qint64 j = next - bytes;
                if (prevCR && j > i && breaks == wanted) return lineAt(pos + i);  // after a lone CR
                if (j > i) prevCR = false;
                i = j;
            }
            const uchar b0 = uchar(bytes[i]), b1 = wide ? uchar(bytes[i + 1]) : 0;
            const unsigned unit = !wide ? b0
                                  : big ? (unsigned(b0) << 8 | b1)
                                        : (unsigned(b1) << 8 | b0);
            if (unit == 0x0A) {
                if (!prevCR) ++breaks;
                prevCR = false;
                if (breaks == wanted) return lineAt(pos + i + step);
            } else if (unit == 0x0D) {
                if (prevCR && breaks == wanted)
                    return lineAt(pos + i);  // a CR right after a lone CR
                ++breaks;
                prevCR = true;
            } else {
                if (prevCR && breaks == wanted) return lineAt(pos + i);
                prevCR = false;
            }
        }
    }
    return FSize;
}
