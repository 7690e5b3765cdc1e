#pragma once

#include <QtGlobal>
#include <cstddef>
#include <cstring>

#include "base/UCopyAscii16.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Byte and code-unit scanning primitives of the text hot paths (line breaks, decoding).
// They work on raw pointers so that callers can use them on file buffers and on decoded
// blocks alike; wide (SIMD) forms are chosen at run time where the processor has them.
namespace TextScan {

// First CR or LF in [p, end), or end.
const char16_t* FindLineBreak(const char16_t* p, const char16_t* end);
// The same over bytes (single-byte and UTF-8 text).
const char* FindLineBreak8(const char* p, const char* end);

// First unit in [p, end) that is the delimiter, the quote or a control character (below
// the space), or end. A zero delimiter or quote matches only NUL. Inline: it runs once or
// twice per field.
inline const char16_t* FindPlainStop(const char16_t* p, const char16_t* end, char16_t delimiter,
                                     char16_t quote) {
#if defined(__SSE2__)
    const __m128i d = _mm_set1_epi16(short(delimiter)), q = _mm_set1_epi16(short(quote));
    const __m128i lim = _mm_set1_epi16(0x1F), zero = _mm_setzero_si128();
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // v <= 0x1F as unsigned: the saturating difference to 0x1F is zero.
        const __m128i ctrl = _mm_cmpeq_epi16(_mm_subs_epu16(v, lim), zero);
        const __m128i hit =
            _mm_or_si128(ctrl, _mm_or_si128(_mm_cmpeq_epi16(v, d), _mm_cmpeq_epi16(v, q)));
        const int mask = _mm_movemask_epi8(hit);
        if (mask) return p + (__builtin_ctz(unsigned(mask)) >> 1);
        p += 8;
    }
#endif
    for (; p < end; ++p)
        if (*p < 0x20 || *p == delimiter || *p == quote) return p;
    return end;
}

// First unit in [p, end) at or above min, or end.
inline const char16_t* FindAtLeast(const char16_t* p, const char16_t* end, char16_t min) {
#if defined(__SSE2__)
    // v >= min as unsigned: the saturating difference to min - 1 is not zero.
    const __m128i below = _mm_set1_epi16(short(min - 1)), zero = _mm_setzero_si128();
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, below), zero));
        if (mask != 0xFFFF) return p + (__builtin_ctz(unsigned(~mask & 0xFFFF)) >> 1);
        p += 8;
    }
#endif
    for (; p < end; ++p)
        if (*p >= min) return p;
    return end;
}

// First unit in [p, end) that is the quote, or end.
inline const char16_t* FindQuote(const char16_t* p, const char16_t* end, char16_t quote) {
#if defined(__SSE2__)
    const __m128i q = _mm_set1_epi16(short(quote));
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, q));
        if (mask) return p + (__builtin_ctz(unsigned(mask)) >> 1);
        p += 8;
    }
#endif
    for (; p < end; ++p)
        if (*p == quote) return p;
    return end;
}

// Line breaks in a run of bytes where CR, LF and CR LF each end a line (single-byte and
// UTF-8 text). prevCR tells whether the byte before p was a CR and is updated, so that a
// CR LF pair split between two runs counts once.
qint64 CountLineBreaks8(const char* p, qsizetype size, bool& prevCR);

// The same for UTF-16 code units at even byte offsets from p (size is even); bigEndian
// selects the byte order.
qint64 CountLineBreaks16(const char* p, qsizetype size, bool bigEndian, bool& prevCR);

// Strict UTF-8 to UTF-16: writes at most size code units to out and answers how many, or
// -1 when the bytes are not valid UTF-8 (overlong forms, surrogates, values beyond
// U+10FFFF and cut sequences are invalid).
qsizetype DecodeUtf8(const char* p, qsizetype size, char16_t* out);
// The same up to the first byte that does not begin a valid sequence: valid is set to the
// number of bytes before it (size when all are valid); answers the code units written for
// them.
qsizetype DecodeUtf8Prefix(const char* p, qsizetype size, char16_t* out, qsizetype& valid);
// The code units that valid UTF-8 bytes decode to.
qsizetype Utf16LengthOfUtf8(const char* p, qsizetype size);

// Single-byte code page through a 256-entry table; asciiIdentity says that the table maps
// bytes below 0x80 to themselves, which allows the wide path.
void DecodeSingleByte(const char* p, qsizetype size, const char16_t* table, bool asciiIdentity,
                      char16_t* out);

// UTF-16 code units to host order (size bytes, even).
void DecodeUtf16(const char* p, qsizetype size, bool bigEndian, char16_t* out);

// Number of bytes at the end of [p, p + size) that start a UTF-8 sequence the run does
// not complete (0 to 3): cutting them keeps the block end on a character boundary.
int Utf8IncompleteTail(const char* p, qsizetype size);

}  // namespace TextScan
