#pragma once

#include <QStringView>

#include "base/UCopyAscii16.h"

// UTF-16 to UTF-8 for the hot paths that build bytes themselves (SQLite texts, COPY lines).
namespace Utf8 {

// The character at p, a unit at or above 0x80, as UTF-8 at out (room for 4 bytes): a
// surrogate pair is read whole, an unpaired surrogate becomes U+FFFD. p moves past it;
// answers the end of the bytes written.
inline char* EncodeNonAscii(const char16_t*& p, const char16_t* end, char* out) {
    char32_t c = *p++;
    if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
        return out;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
        if (c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
            return out;
        }
        c = 0xFFFD;
    }
    *out++ = char(0xE0 | (c >> 12));
    *out++ = char(0x80 | ((c >> 6) & 0x3F));
    *out++ = char(0x80 | (c & 0x3F));
    return out;
}

// text as UTF-8 at out (room for three bytes per unit), unpaired surrogates as U+FFFD (as
// Qt's UTF-8 encoder writes them). Answers the end of the bytes.
inline char* Encode(QStringView text, char* out) {
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        out = TextScan::CopyAscii16(p, end, out);
        while (p < end && *p >= 0x80) out = EncodeNonAscii(p, end, out);
    }
    return out;
}

}  // namespace Utf8
