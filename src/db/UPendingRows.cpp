#include "db/UPendingRows.h"

#include <QString>
#include <cstring>

#include "base/UCopyAscii16.h"
#include "base/UStrUtils.h"

// ---------------------------------------------------------------------------------------
// TPendingRows

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The units of [p, p + n) packed at out: below 0x80 one byte, below 0x800 two, else three
// (a surrogate on its own, as every unit is). Answers the end.
inline char* PackUnits(const char16_t* p, qsizetype n, char* out) {
    const char16_t* const end = p + n;
    while (p < end) {
        out = TextScan::CopyAscii16(p, end, out);
        for (; p < end && *p >= 0x80; ++p) {
            const char16_t c = *p;
            if (c < 0x800) {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            } else {
                *out++ = char(0xE0 | (c >> 12));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
            }
        }
    }
    return out;
}

// Reads one packed value at p (within end): answers it and moves p past it.
QString UnpackValue(const char*& p, const char* end) {
    quint64 n = 0;
    for (int shift = 0; p < end; shift += 7) {
        const uchar b = uchar(*p++);
        n |= quint64(b & 0x7F) << shift;
        if (b < 0x80) break;
    }
    QString value(qsizetype(n), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(value.data());
    for (quint64 i = 0; i < n && p < end; ++i) {
        const uchar b = uchar(*p++);
        if (b < 0x80) {
            *out++ = b;
        } else if (b < 0xE0) {
            if (p == end) break;
            *out++ = char16_t(((b & 0x1F) << 6) | (uchar(*p++) & 0x3F));
        } else {
            if (end - p < 2) break;
            const uchar b1 = uchar(*p++), b2 = uchar(*p++);
            *out++ = char16_t(((b & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
        }
    }
    value.resize(out - reinterpret_cast<const char16_t*>(value.constData()));
    return value;
}

}  // namespace

TPendingRows::TPendingRows() = default;
TPendingRows::~TPendingRows() = default;

void TPendingRows::BeginRow() {
    FSize = FRowText;
    FRowValues = 0;
}

void TPendingRows::AddValue(QStringView text) {
    const qsizetype n = text.size();
    // A long value is measured first, so that its room is not three times its size.
    qsizetype room = n * 3;
    if (n > 65536) {
        room = 0;
        for (const char16_t *u = text.utf16(), *e = u + n; u < e; ++u)
            room += *u < 0x80 ? 1 : *u < 0x800 ? 2 : 3;
    }
    room += 10 + FSize;
    if (FText.size() < room) FText.resize(qMax(room, qMin(2 * FText.size(), room + SpillLength)));
    char* out = FText.data() + FSize;
    quint64 length = quint64(n);
    while (length >= 0x80) {
        *out++ = char(0x80 | (length & 0x7F));
        length >>= 7;
    }
    *out++ = char(length);
    out = PackUnits(text.utf16(), n, out);
    FSize = out - FText.constData();
    ++FRowValues;
}

void TPendingRows::DropRow() {
    BeginRow();
}

void TPendingRows::EndRow(qint64 recordNo, qint64 lineNo) {
    if (FPositions.size() < MaxPositions) FPositions.push_back({recordNo, lineNo});
    if (FValuesPerRow < 0) FValuesPerRow = FRowValues;
    ++FCount;
    FRowText = FSize;
    FRowValues = 0;
    if (FSize >= SpillLength) Spill();
}

void TPendingRows::Spill() {
    // Beyond the limit the values wait on disk, in blocks: the number of bytes, then the
    // bytes.
    if (FSpillFailed) return;
    if (!FSpill) {
        FSpill = std::make_unique<QTemporaryFile>();
        if (!FSpill->open()) {
            FSpill.reset();
            FSpillFailed = true;  // kept in memory then
            return;
        }
    }
    const qint64 head = FSize;
    if (FSpill->write(reinterpret_cast<const char*>(&head), sizeof head) != sizeof head ||
        FSpill->write(FText.constData(), head) != head) {
        FSpillFailed = true;
        return;
    }
    FSize = 0;
    FRowText = 0;
    FRowValues = 0;
    // The room of a very long value goes with it.
    if (FText.size() > 4 * SpillLength) FText = QByteArray();
}

QString TPendingRows::Take() {
    QString lines;
    qint64 value = 0;  // values made into lines so far
    auto addBlock = [&](const char* p, const char* end) {
        while (p < end) {
            const QString text = UnpackValue(p, end);
            if (value > 0)
                lines +=
                    FValuesPerRow > 0 && value % FValuesPerRow == 0 ? CrLf : QStringLiteral(",");
            AppendQuotedField(lines, text, QStringLiteral("\""), true);
            ++value;
        }
    };
    // 1. The rows on disk.
    if (FSpill && FSpill->size() > 0) {
        FSpill->seek(0);
        const QByteArray bytes = FSpill->readAll();
        const char* at = bytes.constData();
        const char* const end = at + bytes.size();
        qint64 head = 0;
        while (end - at >= qsizetype(sizeof head)) {
            std::memcpy(&head, at, sizeof head);
            at += sizeof head;
            const qint64 size = qMin<qint64>(head, end - at);
            addBlock(at, at + size);
            at += size;
        }
    }
    // 2. The rows in memory (not a row begun after them).
    addBlock(FText.constData(), FText.constData() + FRowText);
    Clear();
    return lines;
}

void TPendingRows::Clear() {
    FSize = 0;
    FRowText = 0;
    FRowValues = 0;
    FCount = 0;
    if (FText.size() > 4 * SpillLength) FText = QByteArray();
    FPositions.clear();
    if (FSpill) {
        FSpill->resize(0);
        FSpill->seek(0);
    }
}
