#include "USqliteApi.h"

#include "ULogger.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Sqlite {

QString Message(int rc, sqlite3* db) {
    // The connection keeps the message of its last failure; a code the connection did not
    // produce (a failed open without a handle) has only the library's text.
    if (db && sqlite3_extended_errcode(db) == rc) return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

int Check(int rc, sqlite3* db, const char* what, bool raise) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
    const QString message = Message(rc, db);
    if (!raise) {
        GlobalLog()->Debug(QLatin1String(what) + QStringLiteral(" failed (ignored): ") + message);
        return rc;
    }
    GlobalLog()->Debug(QLatin1String(what) + QStringLiteral(" failed: [") + QString::number(rc) +
                       QStringLiteral("] ") + message);
    throw EDatabaseError(message, QString(), rc);
}

size_t Utf8Room(QStringView text) {
    const qsizetype n = text.size();
    if (n <= 65536) return size_t(n) * 3;
    size_t room = 0;
    for (const char16_t *u = text.utf16(), *e = u + n; u < e; ++u)
        room += *u < 0x80 ? 1 : *u < 0x800 ? 2 : 3;
    return room;
}

char* EncodeUtf8(QStringView text, char* p) {
    const qsizetype n = text.size();
    const char16_t* s = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
#if defined(__SSE2__)
        // ASCII eight units at a time.
        const __m128i high = _mm_set1_epi16(short(0xFF80)), zero = _mm_setzero_si128();
        while (n - i >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), zero)) != 0xFFFF) break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
            i += 8;
            p += 8;
        }
        if (i == n) break;
#endif
        char32_t c = s[i];
        if (c < 0x80) {
            *p++ = char(c);
            continue;
        }
        if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
                ++i;
                *p++ = char(0xF0 | (c >> 18));
                *p++ = char(0x80 | ((c >> 12) & 0x3F));
                *p++ = char(0x80 | ((c >> 6) & 0x3F));
                *p++ = char(0x80 | (c & 0x3F));
                continue;
            }
            c = 0xFFFD;
        }
        *p++ = char(0xE0 | (c >> 12));
        *p++ = char(0x80 | ((c >> 6) & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    }
    return p;
}

size_t AppendUtf8(std::string& out, QStringView text) {
    const size_t start = out.size();
    // At most three bytes per UTF-16 unit (a surrogate pair gives four for two units). A
    // long text is measured first, so that its buffer is not three times its size.
    out.resize(start + Utf8Room(text));
    char* const begin = out.data() + start;
    const size_t written = size_t(EncodeUtf8(text, begin) - begin);
    out.resize(start + written);
    return written;
}

QString LibraryVersion() {
    return QString::fromLatin1(sqlite3_libversion());
}

}  // namespace Sqlite
