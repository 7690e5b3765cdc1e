#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

struct pcre2_real_code_16;
struct pcre2_real_match_data_16;

// One regular expression of the value formats, compiled once (16-bit code units, JIT where
// the platform has it) and matched directly on UTF-16 text without copying it.
// Matching is case-sensitive; \d, \s and \w are the ASCII classes. A compiled expression is
// read-only and may be shared; each user matches with its own TRegexMatch.
class TFormatRegex {
public:
    explicit TFormatRegex(const QString& pattern);
    ~TFormatRegex();
    TFormatRegex(const TFormatRegex&) = delete;
    TFormatRegex& operator=(const TFormatRegex&) = delete;

    const QString& Pattern() const { return FPattern; }
    // The number of capture groups of the pattern.
    int CaptureCount() const { return FCaptureCount; }
    // The length of the shortest text the pattern can match.
    int MinLength() const { return FMinLength; }
    pcre2_real_code_16* Code() const { return FCode; }
    bool IsJitCompiled() const { return FJit; }

private:
    QString FPattern;
    pcre2_real_code_16* FCode = nullptr;
    int FCaptureCount = 0;
    int FMinLength = 0;
    bool FJit = false;
};

// Reusable match data: one allocation for the life of its owner, whatever it matches.
class TRegexMatch {
public:
    explicit TRegexMatch(int maxGroups = 16);
    ~TRegexMatch();
    TRegexMatch(const TRegexMatch&) = delete;
    TRegexMatch& operator=(const TRegexMatch&) = delete;

    // Searches the subject from start on; the subject must stay alive while the captures
    // are read.
    bool Match(const TFormatRegex& regex, QStringView subject, qsizetype start = 0);
    // The highest group number the last match produced (0 after a failed match).
    int GroupCount() const { return FGroupCount; }
    bool IsSet(int group) const;
    qsizetype CapturedStart(int group) const;  // -1 when the group did not take part
    qsizetype CapturedEnd(int group) const;
    QStringView Captured(int group) const;  // empty when the group did not take part

private:
    pcre2_real_match_data_16* FData = nullptr;
    const size_t* FOvector = nullptr;
    int FSlots = 0;
    int FGroupCount = 0;
    QStringView FSubject;
};
