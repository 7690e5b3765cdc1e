#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <algorithm>

#include "base/UObject.h"
#include "text/UTextScan.h"

namespace LineSplit {

// Leading code units that are dropped before every field: the control characters 1-8 and
// 10-31 and the space (not TAB, not NUL).
inline bool IsSkipped(char16_t c) {
    return (c >= 1 && c <= 8) || (c >= 10 && c <= 32);
}

// Appends a quoted field's raw text with each doubled quote taken as one quote.
inline void AppendUnescaped(QString& out, QStringView raw, char16_t quote) {
    const char16_t* p = raw.utf16();
    const char16_t* end = p + raw.size();
    while (p < end) {
        const char16_t* q = p;
        while (q < end && *q != quote) ++q;
        out.append(reinterpret_cast<const QChar*>(p), q - p);
        if (q == end) break;
        out.append(QChar(quote));
        p = q + 2;  // the quote and its double
    }
}

// Splits text into fields by delimiter and quote character (0 = none) and hands each to
// sink(QStringView raw, bool escaped); escaped says that raw holds doubled quotes to be
// taken as one (see AppendUnescaped). A NUL is a character like any other. Answers the
// number of quote characters in the text (multi-line records continue while it is odd).
//
// 1. Skip the skipped code units.
// 2. While text is left:
//    1. At the quote character: a quoted field runs to the next quote that is not doubled
//       (or to the end of the text) and may hold delimiters, CR and LF.
//    2. Otherwise a plain field runs to the delimiter or to a control character other than
//       NUL, TAB, LF and CR (trailing spaces stay); a quote inside it is a plain character.
//    3. Hand the field over, and skip the skipped code units.
//    4. At the delimiter: a delimiter that ends the text adds an empty last field; step
//       past it and skip. Text that follows a closing quote without a delimiter becomes a
//       field of its own.
// TFieldCounter below counts the fields of the same steps on a growing text; the two are
// kept in step.
template <class Sink>
qsizetype SplitFields(QStringView text, char16_t delimiter, char16_t quote, Sink&& sink) {
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    // Quotes are counted as they are passed, unless the quote could be skipped unseen.
    const bool countInline = quote > 0x20;
    qsizetype quotes = 0;
    auto skip = [&] {
        while (p < end && IsSkipped(*p)) ++p;
    };
    // 1.
    skip();
    // 2.
    while (p < end) {
        if (quote != 0 && *p == quote) {
            // 2.1
            const char16_t* start = ++p;
            ++quotes;
            bool escaped = false;
            for (;;) {
                p = TextScan::FindQuote(p, end, quote);
                if (p < end) {
                    if (p + 1 < end && p[1] == quote) {
                        escaped = true;
                        quotes += 2;
                        p += 2;
                        continue;
                    }
                    sink(QStringView(start, p - start), escaped);
                    ++quotes;
                    ++p;
                } else {
                    sink(QStringView(start, p - start), escaped);
                }
                break;
            }
        } else {
            // 2.2
            const char16_t* start = p;
            for (;;) {
                p = TextScan::FindPlainStop(p, end, delimiter, quote);
                if (p == end) break;
                const char16_t c = *p;
                if (c == delimiter && c != 0) break;
                if (c == quote && c != 0) {
                    ++quotes;
                    ++p;
                } else if (c == 0 || c == 9 || c == 10 || c == 13) {
                    ++p;
                } else {
                    break;  // another control character
                }
            }
            sink(QStringView(start, p - start), false);
        }
        // 2.3
        skip();
        // 2.4
        if (delimiter != 0 && p < end && *p == delimiter) {
            if (p + 1 == end) sink(QStringView(), false);
            ++p;
            skip();
        }
    }
    if (quote == 0) return 0;
    return countInline ? quotes : std::count(text.utf16(), end, quote);
}

// Counts the fields that SplitFields would give for a text that grows at its end (a
// record that goes on over more lines), reading each part of it once: it keeps the state
// in which the text so far ended and resumes there on the longer text. Where the end of
// the text so far leaves a decision open (a quote that a next quote could double, a
// delimiter that would add an empty last field) the state stays before it.
class TFieldCounter {
public:
    void Reset() { *this = TFieldCounter(); }

    // Reads the text from where the last call stopped; the text must be the previous one
    // with more appended.
    void Scan(QStringView text, char16_t delimiter, char16_t quote) {
        const char16_t* const begin = text.utf16();
        const char16_t* p = begin + FPos;
        const char16_t* const end = begin + text.size();
        for (;;) {
            switch (FAt) {
                case TAt::FieldStart:  // 1. and after a delimiter: skipped units, a field
                    while (p < end && IsSkipped(*p)) ++p;
                    if (p == end) break;
                    if (quote != 0 && *p == quote) {
                        ++p;
                        FAt = TAt::Quoted;
                    } else {
                        FAt = TAt::Plain;
                    }
                    continue;
                case TAt::Quoted:  // 2.1
                    p = TextScan::FindQuote(p, end, quote);
                    if (p == end || p + 1 == end) break;
                    if (p[1] == quote) {
                        p += 2;
                        continue;
                    }
                    ++p;
                    ++FFields;
                    FAt = TAt::AfterField;
                    continue;
                case TAt::Plain: {  // 2.2
                    p = TextScan::FindPlainStop(p, end, delimiter, quote);
                    if (p == end) break;
                    const char16_t c = *p;
                    if (!(c == delimiter && c != 0) &&
                        ((c == quote && c != 0) || c == 0 || c == 9 || c == 10 || c == 13)) {
                        ++p;
                        continue;
                    }
                    ++FFields;  // at the delimiter or another control character
                    FAt = TAt::AfterField;
                    continue;
                }
                case TAt::AfterField:  // 2.3 and 2.4
                    while (p < end && IsSkipped(*p)) ++p;
                    if (p == end) break;
                    if (delimiter != 0 && *p == delimiter) {
                        if (p + 1 == end) break;
                        ++p;
                    }
                    FAt = TAt::FieldStart;
                    continue;
            }
            break;
        }
        FPos = p - begin;
    }

    // The number of fields of the text last scanned.
    qsizetype Count(QStringView text, char16_t delimiter) const {
        switch (FAt) {
            case TAt::Plain:
            case TAt::Quoted:
                return FFields + 1;
            case TAt::AfterField:
                // A delimiter at the very end gives an empty last field.
                return FFields + (delimiter != 0 && FPos < text.size() && text[FPos] == delimiter);
            default:
                return FFields;
        }
    }

private:
    enum class TAt { FieldStart, Plain, Quoted, AfterField };
    TAt FAt = TAt::FieldStart;
    qsizetype FPos = 0;     // the first code unit not read yet
    qsizetype FFields = 0;  // fields complete before it
};

}  // namespace LineSplit

// Splits one record text into fields by a delimiter and a quote character.
class TLineTextParser : public TObject {
public:
    QStringList Fields;
    QString Text;
    char16_t Delimiter = 0;
    char16_t QuoteChar = 0;

    void Parse();
    // Fields of text, split as Parse does.
    static QStringList Split(QStringView text, char16_t delimiter, char16_t quote);
};
