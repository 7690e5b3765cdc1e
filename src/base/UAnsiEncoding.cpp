/*
 * Implements single-byte code pages on top of ICU: Build opens the converter once and fills a
 * byte-to-character table and its reverse, so decoding and encoding are plain table lookups
 * afterwards. The process-wide encoding is picked from a list of built encodings that is never
 * emptied, so references answered by System stay valid when the code page changes.
 */
#include "base/UAnsiEncoding.h"

#include <unicode/ucnv.h>

#include <mutex>

namespace {
// Encodings once handed out stay alive, so references to them never dangle.
struct TSystemEncodings {
    std::vector<std::unique_ptr<TAnsiEncoding>> Built;
    const TAnsiEncoding* Current = nullptr;
};

TSystemEncodings& SystemEncodings() {
    static TSystemEncodings encodings;
    return encodings;
}
}  // namespace

std::unique_ptr<TAnsiEncoding> TAnsiEncoding::ForCodePage(int codePage) {
    std::unique_ptr<TAnsiEncoding> encoding(new TAnsiEncoding(codePage));
    if (!encoding->Build()) return nullptr;
    return encoding;
}

bool TAnsiEncoding::Build() {
    // Find the converter under the names ICU knows the Windows code pages by.
    UConverter* conv = nullptr;
    // The first name ICU opens wins, so "windows-1252" is tried before "cp1252" and "ibm-1252".
    const std::string candidates[] = {"windows-" + std::to_string(FCodePage),
                                      "cp" + std::to_string(FCodePage),
                                      "ibm-" + std::to_string(FCodePage)};
    for (const std::string& name : candidates) {
        UErrorCode status = U_ZERO_ERROR;
        conv = ucnv_open(name.c_str(), &status);
        if (U_SUCCESS(status) && conv) break;
        if (conv) ucnv_close(conv);
        conv = nullptr;
    }
    if (!conv) return false;
    // Multi-byte code pages are refused, as the tables hold one byte per character.
    const bool singleByte = ucnv_getMaxCharSize(conv) == 1;
    if (!singleByte) {
        ucnv_close(conv);
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    // With the stop callback a byte the code page does not define fails instead of becoming a
    // substitute character, which sends it to the fallback below.
    ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // Bytes that the code page leaves undefined map to the same code point, as the
    // platform's best-fit conversion does.
    for (int b = 0; b < 256; ++b) {
        char in = char(b);
        UChar out[4] = {0};
        status = U_ZERO_ERROR;
        int32_t n = ucnv_toUChars(conv, out, 4, &in, 1, &status);
        // Only a result of exactly one UTF-16 unit is kept; otherwise byte b decodes to code point
        // b, e.g. 0x81 to U+0081.
        FDecode[b] = (U_SUCCESS(status) && n == 1) ? char16_t(out[0]) : char16_t(b);
    }
    ucnv_close(conv);
    FEncode.assign(65536, 0);
    // Going from 255 down, the lowest byte that decodes to a character is the one kept; characters
    // no byte decodes to stay 0.
    for (int b = 255; b >= 0; --b) FEncode[FDecode[b]] = static_cast<unsigned char>(b);
    return true;
}

const TAnsiEncoding& TAnsiEncoding::System() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Only when no code page was set before the first call, such as by LoadFromFile, does 1252
        // become the default.
        if (!SystemEncodings().Current) SetSystemCodePage(1252);
    });
    return *SystemEncodings().Current;
}

bool TAnsiEncoding::SetSystemCodePage(int codePage) {
    TSystemEncodings& encodings = SystemEncodings();
    for (const auto& built : encodings.Built)
        if (built->CodePage() == codePage) {
            encodings.Current = built.get();
            return true;
        }
    auto encoding = ForCodePage(codePage);
    const bool ok = encoding != nullptr;
    // A failed code page still switches to a 1252 encoding, while the false answer tells the
    // caller it failed.
    if (!encoding) encoding = ForCodePage(1252);
    encodings.Current = encoding.get();
    encodings.Built.push_back(std::move(encoding));
    return ok;
}

void TAnsiEncoding::DecodeInto(const char* data, qsizetype size, char16_t* out) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    for (qsizetype i = 0; i < size; ++i) out[i] = FDecode[bytes[i]];
}

QString TAnsiEncoding::Decode(const char* data, qsizetype size) const {
    QString text(size, Qt::Uninitialized);
    DecodeInto(data, size, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

QByteArray TAnsiEncoding::Encode(QStringView text) const {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        unsigned char b = FEncode[c];
        // A zero entry means no byte, except for U+0000 itself, which encodes as byte 0; e.g.
        // U+4E00 has no byte and becomes '?'.
        out[i] = (b == 0 && c != 0) ? '?' : char(b);
    }
    return bytes;
}

bool TAnsiEncoding::CanEncode(QStringView text) const {
    for (QChar ch : text) {
        char16_t c = ch.unicode();
        if (FEncode[c] == 0 && c != 0) return false;
    }
    return true;
}
