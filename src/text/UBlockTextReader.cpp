#include "UBlockTextReader.h"

#include <cstring>

#include "UAnsiEncoding.h"
#include "UException.h"
#include "ULogger.h"
#include "UTextScan.h"
#include "UTxtFileLineCounter.h"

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
}  // namespace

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
    FInMemory = FSize < MemoryLimit;
    if (FInMemory) {
        FMemory = file->readAll();
        FSize = FMemory.size();
    }
    FFile = std::move(file);
    SetEncodingName(QStringLiteral("Auto Detect"));
    FStartPosition = 0;
    Reset();
}

void TBlockTextReader::SetEncodingName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String("Auto Detect"))
        // Without a byte-order mark the text is taken as UTF-8; blocks that are not valid
        // UTF-8 fall back to the ANSI code page, so ANSI files read as they always did.
        FEncodingName = FBom.isEmpty() ? QStringLiteral("UTF-8") : EncodingNameFromBom(FBom);
    else
        FEncodingName = name;
    GlobalLog()->Debug(QStringLiteral("BlockTextReader EncodingName ") + FEncodingName);
    if (FEncodingName == QLatin1String("Unicode Big Endian"))
        FDecoder = TDecoder::Utf16BE;
    else if (FEncodingName == QLatin1String("Unicode"))
        FDecoder = TDecoder::Utf16LE;
    else if (FEncodingName == QLatin1String("UTF-8"))
        FDecoder = TDecoder::Utf8;
    else
        FDecoder = TDecoder::Ansi;
}

void TBlockTextReader::SetStartPosition(qint64 position) {
    FStartPosition = qBound<qint64>(0, position, FSize);
    Reset();
}

void TBlockTextReader::Reset() {
    FStreamPos = FStartPosition;
    FTextLen = 0;
    FPos = 0;
    FLine = QStringView();
    FLineNumber = 0;
    FFirstBlock = true;
}

const char* TBlockTextReader::BytesAt(qint64 position, qint64 count) {
    if (FInMemory) return FMemory.constData() + position;
    if (FBuffer.size() < count) FBuffer.resize(count);
    if (!FFile->seek(position) || FFile->read(FBuffer.data(), count) != count)
        throw Exception(QStringLiteral("Cannot read file \"") + FFileName + QStringLiteral("\". ") +
                        FFile->errorString());
    return FBuffer.constData();
}

qsizetype TBlockTextReader::Decode(const char* bytes, qsizetype count, char16_t* out,
                                   bool& asAnsi) {
    asAnsi = false;
    switch (FDecoder) {
        case TDecoder::Utf16LE:
        case TDecoder::Utf16BE: {
            TextScan::DecodeUtf16(bytes, count & ~qsizetype(1), FDecoder == TDecoder::Utf16BE, out);
            qsizetype units = count / 2;
            if (count & 1) out[units++] = u'\uFFFD';  // a stray last byte of a cut file
            return units;
        }
        case TDecoder::Utf8: {
            const qsizetype units = TextScan::DecodeUtf8(bytes, count, out);
            if (units >= 0) return units;
            break;  // not valid UTF-8: this block is read as ANSI
        }
        case TDecoder::Ansi:
            break;
    }
    const TAnsiTable& table = AnsiTable();
    TextScan::DecodeSingleByte(bytes, count, table.Table, table.AsciiIdentity, out);
    asAnsi = true;
    return count;
}

// Block loading:
// 1. The unread rest of the current block (the start of a line the boundary cut) moves to
//    the front of the text buffer.
// 2. The block runs from the stream position for BlockSize bytes, or to the end of the file;
//    a block end inside the file is moved back to a character boundary (UTF-8: before a
//    sequence the block does not complete; UTF-16: an even length, not after a high
//    surrogate).
// 3. The bytes are decoded after the carried text; a block that is not valid UTF-8 is
//    decoded as ANSI.
// 4. In the first block after Open or Reset a byte-order mark is skipped: a leading
//    U+FEFF, or with ANSI decoding the three characters of a UTF-8 mark in the first line.
void TBlockTextReader::LoadNextBlock() {
    // 1.
    const qsizetype carry = FTextLen - FPos;
    if (carry > 0 && FPos > 0) std::memmove(FText.data(), FText.data() + FPos, size_t(carry) * 2);
    FTextLen = carry;
    FPos = 0;

    // 2.
    const qint64 blockSize = qMax<qint64>(4, BlockSize & ~qint64(1));
    const qint64 start = FStreamPos;
    qint64 count = qMin(blockSize, FSize - start);
    const char* bytes = BytesAt(start, count);
    if (start + count < FSize) {
        if (FDecoder == TDecoder::Utf8) {
            count -= TextScan::Utf8IncompleteTail(bytes, count);
        } else if (FDecoder == TDecoder::Utf16LE || FDecoder == TDecoder::Utf16BE) {
            count &= ~qint64(1);
            const auto* u = reinterpret_cast<const unsigned char*>(bytes + count - 2);
            const unsigned last =
                FDecoder == TDecoder::Utf16BE ? (u[0] << 8 | u[1]) : (u[1] << 8 | u[0]);
            if (last >= 0xD800 && last <= 0xDBFF && count > 2) count -= 2;
        }
    }
    FStreamPos = start + count;

    // 3.
    const size_t needed = size_t(carry + count + 1);
    if (FText.size() < needed) FText.resize(needed);
    bool asAnsi = false;
    const qsizetype units = Decode(bytes, count, FText.data() + carry, asAnsi);
    FTextLen = carry + units;

    // 4.
    if (FFirstBlock) {
        FFirstBlock = false;
        if (FTextLen > 0 && FText[0] == u'\uFEFF') {
            FPos = 1;
        } else if (asAnsi) {
            const char16_t* text = FText.data();
            const char16_t* lineEnd = TextScan::FindLineBreak(text, text + FTextLen);
            const QStringView firstLine(text, lineEnd - text);
            const qsizetype mark = firstLine.indexOf(QStringView(u"\u00EF\u00BB\u00BF"));
            if (mark >= 0) FPos = mark + 3;
        }
    }
}

void TBlockTextReader::ReadLine() {
    for (;;) {
        const char16_t* text = FText.data();
        const char16_t* begin = text + FPos;
        const char16_t* end = text + FTextLen;
        const char16_t* brk = TextScan::FindLineBreak(begin, end);
        const bool more = FStreamPos < FSize;
        // A line is complete at a line break, except at a CR that ends the text while the
        // file goes on (an LF may follow in the next block).
        if (brk < end && !(more && *brk == u'\r' && brk + 1 == end)) {
            FLine = QStringView(begin, brk - begin);
            FPos = brk - text + 1;
            if (*brk == u'\r' && brk + 1 < end && brk[1] == u'\n') ++FPos;
            break;
        }
        if (more) {
            LoadNextBlock();
            continue;
        }
        // The last line of the file has no line break, or nothing is left.
        FLine = QStringView(begin, end - begin);
        FPos = FTextLen;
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
                    if (prevCR && breaks == wanted && i < count) return pos + i;
                    prevCR = false;
                    break;
                }
                const qint64 j = next - bytes;
                if (prevCR && j > i && breaks == wanted) return pos + i;  // after a lone CR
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
                if (breaks == wanted) return pos + i + step;
            } else if (unit == 0x0D) {
                if (prevCR && breaks == wanted) return pos + i;  // a CR right after a lone CR
                ++breaks;
                prevCR = true;
            } else {
                if (prevCR && breaks == wanted) return pos + i;
                prevCR = false;
            }
        }
    }
    return FSize;
}
