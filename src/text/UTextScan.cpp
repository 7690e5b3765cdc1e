/*
 * Scans raw byte and code-unit buffers for line breaks, and decodes UTF-8, single-byte code pages
 * and UTF-16 into char16_t. Each routine has a portable loop; on x86 builds an SSE2 path handles 8
 * or 16 units per step, and the two line counters first hand whole 64-byte windows to AVX2 code
 * when the processor reports AVX2 and POPCNT. The counters share one mask formula and pass the CR
 * state between windows and between calls through prevCR, so a caller counting a file in blocks
 * must thread the same flag through every call in order. DecodeUtf8 is DecodeUtf8Prefix plus a
 * whole-input check.
 */
#include "text/UTextScan.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Defined only for x86 targets; every wide path below is guarded by it, and other targets use the
// scalar loops.
#define TAVRINE_X86 1
#endif

namespace TextScan {

namespace {

// Number of set bits, used on the LF and CR masks to count matches in one window.
inline qint64 PopCount(quint64 v) {
    return qint64(__builtin_popcountll(v));
}

// --- line breaks in 64-byte windows -------------------------------------------------
//
// Both counters work on 64-bit masks of one 64-byte window: bit i says that byte (or code
// unit) i is an LF or a CR. A line break is an LF, or a CR that is not directly followed
// by an LF, so count = LF + CR - (LF preceded by CR); the CR of the window's last position
// is carried into the next window.

struct TMasks {
    // Bit i is set when byte i of the window is LF; Cr does the same for CR, and Zero for a zero
    // byte, which the UTF-16 counter uses to test the other byte of a unit.
    quint64 Lf;
    quint64 Cr;
    quint64 Zero;
};

// Portable mask builder: one pass over the 64 bytes, setting bit i from the comparisons of byte i.
inline TMasks ScalarMasks(const unsigned char* p) {
    TMasks m{0, 0, 0};
    for (int i = 0; i < 64; ++i) {
        m.Lf |= quint64(p[i] == 0x0A) << i;
        m.Cr |= quint64(p[i] == 0x0D) << i;
        m.Zero |= quint64(p[i] == 0x00) << i;
    }
    return m;
}

#ifdef TAVRINE_X86
// Same masks from four 16-byte compares: each movemask yields 16 bits, shifted into place for
// bytes 16*i to 16*i+15. p must have 64 readable bytes.
inline TMasks Sse2Masks(const unsigned char* p) {
    const __m128i lf = _mm_set1_epi8(0x0A), cr = _mm_set1_epi8(0x0D), zero = _mm_setzero_si128();
    TMasks m{0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        m.Lf |= quint64(quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << (16 * i);
        m.Cr |= quint64(quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))) << (16 * i);
        m.Zero |= quint64(quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))) << (16 * i);
    }
    return m;
}

// Counts only whole 64-byte windows. done reports how many bytes were consumed (a multiple of 64),
// so the caller finishes the tail. prevCR is read as the incoming carry and written back as the CR
// state after the last window.
__attribute__((target("avx2,popcnt"))) qint64 CountLineBreaks8Avx2(const unsigned char* p,
                                                                   qsizetype size, bool& prevCR,
                                                                   qsizetype& done) {
    const __m256i lf = _mm256_set1_epi8(0x0A), cr = _mm256_set1_epi8(0x0D);
    quint64 carry = prevCR ? 1 : 0;
    qint64 count = 0;
    qsizetype i = 0;
    for (; i + 64 <= size; i += 64) {
        // Mapped file pages are not contiguous, and the hardware prefetcher stops at each
        // page end: fetching one page ahead keeps the scan at memory speed.
        _mm_prefetch(reinterpret_cast<const char*>(p + i + 4096), _MM_HINT_T0);
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
        // The quint32 cast keeps the movemask int, whose bit 31 may be set, from sign-extending
        // into the upper half when it is widened.
        const quint64 lfMask =
            quint64(quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, lf)))) |
            (quint64(quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, lf)))) << 32);
        const quint64 crMask =
            quint64(quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, cr)))) |
            (quint64(quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, cr)))) << 32);
        // Worked window: 'a', CR, LF, 'b', CR gives LF bit 2 and CR bits 1 and 4; 1 LF + 2 CR - 1
        // (bit 2 is an LF after a CR) = 2 breaks.
        count += __builtin_popcountll(lfMask);
        // Windows with no CR and no carry skip the correction; carry stays 0 there, which is also
        // what crMask >> 63 would give.
        if ((crMask | carry) != 0) {
            count += __builtin_popcountll(crMask) -
                     __builtin_popcountll(lfMask & ((crMask << 1) | carry));
            carry = crMask >> 63;
        }
    }
    prevCR = carry != 0;
    done = i;
    return count;
}

// One bit per 16-bit unit of two compared vectors: packing keeps one byte per unit, and the
// lane order is restored before the mask is taken.
__attribute__((target("avx2"))) inline quint32 UnitMask(__m256i a, __m256i b) {
    // packs_epi16 turns the 0/-1 word results into 0/-1 bytes but interleaves a and b within each
    // 128-bit lane; the permute puts a's 16 bytes before b's, so mask bit k is unit k of the 32.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(a, b), 0xD8);
    return quint32(_mm256_movemask_epi8(packed));
}

// UTF-16: 32 code units per window; a unit mask has one bit per unit.
__attribute__((target("avx2,popcnt"))) qint64 CountLineBreaks16Avx2(const unsigned char* p,
                                                                    qsizetype size, bool bigEndian,
                                                                    bool& prevCR, qsizetype& done) {
    // Big-endian units hold their bytes in the other order, so the constants are swapped to let an
    // unswapped load compare the raw bytes in either order.
    const __m256i lf = _mm256_set1_epi16(bigEndian ? 0x0A00 : 0x000A);
    const __m256i cr = _mm256_set1_epi16(bigEndian ? 0x0D00 : 0x000D);
    quint32 carry = prevCR ? 1 : 0;
    qint64 count = 0;
    qsizetype i = 0;
    for (; i + 64 <= size; i += 64) {
        _mm_prefetch(reinterpret_cast<const char*>(p + i + 4096), _MM_HINT_T0);
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
        const quint32 lfMask = UnitMask(_mm256_cmpeq_epi16(a, lf), _mm256_cmpeq_epi16(b, lf));
        const quint32 crMask = UnitMask(_mm256_cmpeq_epi16(a, cr), _mm256_cmpeq_epi16(b, cr));
        count += __builtin_popcount(lfMask);
        if ((crMask | carry) != 0) {
            count +=
                __builtin_popcount(crMask) - __builtin_popcount(lfMask & ((crMask << 1) | carry));
            // Bit 31 is the window's last unit; the counting otherwise matches the 8-bit form,
            // with 32 units in place of 64 bytes.
            carry = crMask >> 31;
        }
    }
    prevCR = carry != 0;
    done = i;
    return count;
}

// The static local is initialised on the first call, so the processor is queried only once.
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return has;
}
#endif

// Window masks for the non-AVX2 loops: SSE2 on x86, otherwise the scalar loop.
inline TMasks Masks(const unsigned char* p) {
#ifdef TAVRINE_X86
    return Sse2Masks(p);
#else
    return ScalarMasks(p);
#endif
}

}  // namespace

const char16_t* FindLineBreak(const char16_t* p, const char16_t* end) {
#ifdef TAVRINE_X86
    const __m128i lf = _mm_set1_epi16(0x0A), cr = _mm_set1_epi16(0x0D);
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr)));
        // A 16-bit compare sets two mask bits per unit, so half the trailing-zero count is the
        // index of the first CR or LF among the 8 units.
        if (mask) return p + (__builtin_ctz(unsigned(mask)) >> 1);
        p += 8;
    }
#endif
    // Handles the last fewer-than-8 units, and the whole range on non-x86 builds.
    for (; p < end; ++p)
        if (*p == u'\n' || *p == u'\r') return p;
    return end;
}

const char* FindLineBreak8(const char* p, const char* end) {
#ifdef TAVRINE_X86
    const __m128i lf = _mm_set1_epi8(0x0A), cr = _mm_set1_epi8(0x0D);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        // One mask bit per byte, so the trailing-zero count is the byte offset itself.
        if (mask) return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    for (; p < end; ++p)
        if (*p == '\n' || *p == '\r') return p;
    return end;
}

qint64 CountLineBreaks8(const char* data, qsizetype size, bool& prevCR) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    qint64 count = 0;
    qsizetype i = 0;
#ifdef TAVRINE_X86
    // The AVX2 pass consumes all whole windows and advances i, so the mask loop below runs only
    // where AVX2 is absent.
    if (HasAvx2()) count = CountLineBreaks8Avx2(p, size, prevCR, i);
#endif
    // Read after the AVX2 pass, which has already updated prevCR.
    quint64 carry = prevCR ? 1 : 0;
    for (; i + 64 <= size; i += 64) {
        const TMasks m = Masks(p + i);
        count += PopCount(m.Lf);
        if ((m.Cr | carry) != 0) {
            count += PopCount(m.Cr) - PopCount(m.Lf & ((m.Cr << 1) | carry));
            carry = m.Cr >> 63;
        }
    }
    bool cr = carry != 0;
    // Tail of fewer than 64 bytes: a CR always counts, and an LF counts only when the byte before
    // it was not a CR. For CR LF split over two calls, the first call counts the CR and returns
    // prevCR true, and the second skips the LF.
    for (; i < size; ++i) {
        if (p[i] == 0x0A) {
            if (!cr) ++count;
            cr = false;
        } else if (p[i] == 0x0D) {
            ++count;
            cr = true;
        } else {
            cr = false;
        }
    }
    prevCR = cr;
    return count;
}

qint64 CountLineBreaks16(const char* data, qsizetype size, bool bigEndian, bool& prevCR) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    // Bits at even positions, that is, the first byte of each 2-byte unit.
    constexpr quint64 Even = 0x5555555555555555ULL;
    qint64 count = 0;
    qsizetype i = 0;
#ifdef TAVRINE_X86
    if (HasAvx2()) count = CountLineBreaks16Avx2(p, size, bigEndian, prevCR, i);
#endif
    quint64 carry = prevCR ? 1 : 0;
    for (; i + 64 <= size; i += 64) {
        const TMasks m = Masks(p + i);
        // A unit at even offset k is LF when its low byte is 0A and its high byte is 00.
        const quint64 lf =
            bigEndian ? (m.Zero & (m.Lf >> 1) & Even) : (m.Lf & (m.Zero >> 1) & Even);
        const quint64 cr =
            bigEndian ? (m.Zero & (m.Cr >> 1) & Even) : (m.Cr & (m.Zero >> 1) & Even);
        count += PopCount(lf);
        if ((cr | carry) != 0) {
            // Units are two bytes apart, so a CR is lined up with the next unit by a shift of 2;
            // carry lands at bit 0, the first unit.
            count += PopCount(cr) - PopCount(lf & ((cr << 2) | carry));
            // Bit 62 is the even offset of the window's last unit.
            carry = (cr >> 62) & 1;
        }
    }
    bool prev = carry != 0;
    // Remaining whole units; a trailing odd byte is left uncounted.
    for (; i + 1 < size; i += 2) {
        const unsigned unit =
            bigEndian ? (unsigned(p[i]) << 8 | p[i + 1]) : (unsigned(p[i + 1]) << 8 | p[i]);
        if (unit == 0x0A) {
            if (!prev) ++count;
            prev = false;
        } else if (unit == 0x0D) {
            ++count;
            prev = true;
        } else {
            prev = false;
        }
    }
    prevCR = prev;
    return count;
}

qsizetype DecodeUtf8Prefix(const char* data, qsizetype size, char16_t* out, qsizetype& valid) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(data);
    const auto* p = begin;
    const unsigned char* const end = p + size;
    char16_t* const start = out;
    // At a byte that begins no valid sequence.
    auto invalid = [&] {
        valid = p - begin;
        return out - start;
    };
    while (p < end) {
#ifdef TAVRINE_X86
        // ASCII runs 16 bytes at a time: all 16 are widened, and the output moves on by the
        // ASCII prefix (never more units than bytes were read, so the stores stay inside out).
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
            const int mask = _mm_movemask_epi8(v);
            // All 16 bytes are ASCII, so every widened unit just stored is kept.
            if (mask == 0) {
                p += 16;
                out += 16;
                continue;
            }
            // The sign-bit mask marks non-ASCII bytes, and its lowest set bit is the length of the
            // ASCII prefix. Units stored beyond it are overwritten by the byte-wise path below.
            const int ascii = __builtin_ctz(unsigned(mask));
            p += ascii;
            out += ascii;
            break;
        }
        if (p >= end) break;
#endif
        const unsigned b0 = *p;
        if (b0 < 0x80) {
            *out++ = char16_t(b0);
            ++p;
            continue;
        }
        // Multi-byte forms as the Unicode standard's table of well-formed sequences has them.
        if (b0 < 0xC2) return invalid();
        if (b0 < 0xE0) {
            // The second byte must be a continuation byte. A sequence cut off by the end is
            // invalid, leaving valid at its lead byte.
            if (end - p < 2 || (p[1] & 0xC0) != 0x80) return invalid();
            *out++ = char16_t(((b0 & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
            continue;
        }
        if (b0 < 0xF0) {
            if (end - p < 3) return invalid();
            const unsigned b1 = p[1], b2 = p[2];
            // Narrowing the second byte's range rejects overlong three-byte forms after 0xE0 and
            // surrogate code points after 0xED.
            const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80;
            const unsigned hi = b0 == 0xED ? 0x9F : 0xBF;
            if (b1 < lo || b1 > hi || (b2 & 0xC0) != 0x80) return invalid();
            *out++ = char16_t(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
            p += 3;
            continue;
        }
        // Lead bytes above 0xF4 could only give values past U+10FFFF.
        if (b0 > 0xF4 || end - p < 4) return invalid();
        const unsigned b1 = p[1], b2 = p[2], b3 = p[3];
        // The same narrowing: after 0xF0 it rejects overlong forms, and after 0xF4 it caps the
        // value at U+10FFFF.
        const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned hi = b0 == 0xF4 ? 0x8F : 0xBF;
        if (b1 < lo || b1 > hi || (b2 & 0xC0) != 0x80 || (b3 & 0xC0) != 0x80) return invalid();
        // Values above the BMP become a surrogate pair. U+1F600 gives cp - 0x10000 = 0xF600, so
        // the high unit is 0xD800 + 0x3D = 0xD83D and the low unit is 0xDC00 + 0x200 = 0xDE00.
        const unsigned cp =
            ((b0 & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F);
        *out++ = char16_t(0xD800 + ((cp - 0x10000) >> 10));
        *out++ = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        p += 4;
    }
    // Reached only when every byte was consumed.
    valid = size;
    return out - start;
}

qsizetype DecodeUtf8(const char* data, qsizetype size, char16_t* out) {
    qsizetype valid = 0;
    const qsizetype units = DecodeUtf8Prefix(data, size, out, valid);
    // Any stop before the end, including a sequence cut off at the end, makes the whole input
    // invalid; units already written to out are left there.
    return valid == size ? units : -1;
}

qsizetype Utf16LengthOfUtf8(const char* data, qsizetype size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    qsizetype units = 0;
    // Counts without validating. "é" as C3 A9 counts only C3, giving 1; a four-byte character
    // counts its lead twice, giving 2.
    for (qsizetype i = 0; i < size; ++i) {
        // Every byte but a continuation byte starts a character; four-byte ones take two.
        units += (p[i] & 0xC0) != 0x80;
        units += p[i] >= 0xF0;
    }
    return units;
}

void DecodeSingleByte(const char* data, qsizetype size, const char16_t* table, bool asciiIdentity,
                      char16_t* out) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    qsizetype i = 0;
#ifdef TAVRINE_X86
    // The table is bypassed only for all-ASCII blocks, and any block with a high byte goes through
    // the table unit by unit. asciiIdentity must therefore hold for the widened bytes to equal the
    // table's output.
    if (asciiIdentity) {
        const __m128i zero = _mm_setzero_si128();
        while (i + 16 <= size) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            if (_mm_movemask_epi8(v) != 0) {
                for (int k = 0; k < 16; ++k) out[i + k] = table[p[i + k]];
            } else {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8),
                                 _mm_unpackhi_epi8(v, zero));
            }
            i += 16;
        }
    }
#else
    Q_UNUSED(asciiIdentity);
#endif
    // The tail after the last whole block, or every byte when the table is not ASCII-identity or
    // on non-x86 builds.
    for (; i < size; ++i) out[i] = table[p[i]];
}

void DecodeUtf16(const char* data, qsizetype size, bool bigEndian, char16_t* out) {
    // An odd trailing byte is dropped.
    const qsizetype units = size / 2;
    // Little-endian data on a little-endian host is already in host order and is copied as it is.
    if (!bigEndian && Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        std::memcpy(out, data, size_t(units) * 2);
        return;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    for (qsizetype i = 0; i < units; ++i)
        out[i] = bigEndian ? char16_t(p[2 * i] << 8 | p[2 * i + 1])
                           : char16_t(p[2 * i + 1] << 8 | p[2 * i]);
}

int Utf8IncompleteTail(const char* data, qsizetype size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    // Look back over at most three bytes for the lead byte of the last sequence.
    for (int back = 1; back <= 3 && back <= size; ++back) {
        const unsigned b = p[size - back];
        if ((b & 0xC0) == 0x80) continue;  // continuation byte: keep looking
        int need = 1;
        if (b >= 0xF0)
            need = 4;
        else if (b >= 0xE0)
            need = 3;
        else if (b >= 0xC0)
            need = 2;
        // A lead byte found back bytes from the end is cut when its sequence needs more bytes than
        // remain. For F0 9F 98 the lead is 3 back and needs 4, giving 3. An ASCII last byte has
        // need 1, giving 0.
        return need > back ? back : 0;
    }
    // An empty run, or three continuation bytes with no lead byte within reach, gives 0.
    return 0;
}

}  // namespace TextScan
