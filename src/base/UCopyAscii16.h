#pragma once

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The ASCII run of UTF-16 text as bytes, eight units at a time: the one loop of every
// encoder of the hot paths (UTF-8 files, SQLite texts, the values a transaction keeps).
namespace TextScan {

// Copies the units of [p, end) as bytes to out up to the first unit at or above 0x80, or
// equal to stop, or end; p is left there. Answers the end of the bytes written. ASCII text
// encodes to UTF-8 byte for byte.
inline char* CopyAscii16(const char16_t*& p, const char16_t* end, char* out, char16_t stop = 0x80) {
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(short(0xFF80)), zero = _mm_setzero_si128();
    const __m128i st = _mm_set1_epi16(short(stop));
    // A bit pair per unit that may be copied: an ASCII unit, other than the stop unit when
    // that is ASCII (known where the call is inlined: the plain copy makes one comparison).
    auto copyable = [&](__m128i v) {
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, high), zero);
        return _mm_movemask_epi8(stop < 0x80 ? _mm_andnot_si128(_mm_cmpeq_epi16(v, st), ascii)
                                             : ascii);
    };
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (copyable(v) != 0xFFFF) break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
        p += 8;
        out += 8;
    }
    if (end - p >= 4) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        if ((copyable(v) & 0xFF) == 0xFF) {
            const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(v, v));
            std::memcpy(out, &packed, 4);
            p += 4;
            out += 4;
        }
    }
#endif
    for (; p < end && *p < 0x80 && *p != stop; ++p) *out++ = char(*p);
    return out;
}

}  // namespace TextScan
