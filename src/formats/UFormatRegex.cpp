/*
 * Compiles a pattern once with PCRE2's 16-bit API (JIT when it is available) and matches it
 * directly on a QStringView's UTF-16 code units. TFormatRegex owns the compiled code and records
 * its capture count and minimum length. TRegexMatch allocates its match data once and keeps the
 * last subject, so captures are slices of that subject. Call Match first, then read the groups
 * while the subject is still alive.
 */
#include "formats/UFormatRegex.h"

#include <pcre2.h>

#include "base/UException.h"

namespace {
// A valid pointer for empty subjects: the matcher must not see a null pointer.
const char16_t EmptySubject[1] = {0};
}  // namespace

TFormatRegex::TFormatRegex(const QString& pattern) : FPattern(pattern) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // The length is passed in UTF-16 code units, so the pattern is read by its size, not up to a
    // terminator.
    FCode = pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(pattern.utf16()), pattern.size(), 0,
                             &errorCode, &errorOffset, nullptr);
    if (!FCode) {
        PCRE2_UCHAR16 buffer[256];
        pcre2_get_error_message_16(errorCode, buffer, 256);
        // A failed compile throws with PCRE2's message and error offset, so no object ever exists
        // with a null FCode.
        throw Exception(QStringLiteral("Invalid regular expression \"") + pattern +
                        QStringLiteral("\" at ") + QString::number(errorOffset) +
                        QStringLiteral(": ") +
                        QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer)));
    }
    // JIT is an optimisation: where the platform lacks it the interpreter matches the same.
    FJit = pcre2_jit_compile_16(FCode, PCRE2_JIT_COMPLETE) == 0;
    uint32_t count = 0;
    pcre2_pattern_info_16(FCode, PCRE2_INFO_CAPTURECOUNT, &count);
    FCaptureCount = int(count);
    uint32_t minLength = 0;
    pcre2_pattern_info_16(FCode, PCRE2_INFO_MINLENGTH, &minLength);
    FMinLength = int(minLength);
}

TFormatRegex::~TFormatRegex() {
    pcre2_code_free_16(FCode);
}

TRegexMatch::TRegexMatch(int maxGroups) {
    // One pair more than maxGroups, because pair 0 holds the whole match; the default of 16 gives
    // 17 pairs.
    FData = pcre2_match_data_create_16(uint32_t(maxGroups + 1), nullptr);
    FOvector = pcre2_get_ovector_pointer_16(FData);
    FSlots = int(pcre2_get_ovector_count_16(FData));
}

TRegexMatch::~TRegexMatch() {
    pcre2_match_data_free_16(FData);
}

bool TRegexMatch::Match(const TFormatRegex& regex, QStringView subject, qsizetype start) {
    FSubject = subject;
    const auto* text = subject.isEmpty() ? reinterpret_cast<PCRE2_SPTR16>(EmptySubject)
                                         : reinterpret_cast<PCRE2_SPTR16>(subject.utf16());
    int rc = regex.IsJitCompiled() ? pcre2_jit_match_16(regex.Code(), text, size_t(subject.size()),
                                                        size_t(start), 0, FData, nullptr)
                                   : pcre2_match_16(regex.Code(), text, size_t(subject.size()),
                                                    size_t(start), 0, FData, nullptr);
    // rc 0 means the ovector was too small: every slot it has is still filled in.
    FGroupCount = rc > 0 ? rc - 1 : (rc == 0 ? FSlots - 1 : 0);
    return rc >= 0;
}

bool TRegexMatch::IsSet(int group) const {
    // Capping at FGroupCount keeps reads inside the ovector. An optional group that did not take
    // part holds PCRE2_UNSET.
    return group >= 0 && group <= FGroupCount && FOvector[2 * group] != PCRE2_UNSET;
}

qsizetype TRegexMatch::CapturedStart(int group) const {
    return IsSet(group) ? qsizetype(FOvector[2 * group]) : -1;
}

qsizetype TRegexMatch::CapturedEnd(int group) const {
    return IsSet(group) ? qsizetype(FOvector[2 * group + 1]) : -1;
}

QStringView TRegexMatch::Captured(int group) const {
    if (!IsSet(group)) return {};
    const qsizetype from = qsizetype(FOvector[2 * group]);
    // The result is a view into FSubject, not a copy, so it dangles once the subject is freed.
    return FSubject.mid(from, qsizetype(FOvector[2 * group + 1]) - from);
}
