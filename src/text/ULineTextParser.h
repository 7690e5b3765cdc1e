#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include "UObject.h"

namespace LineSplit {

// Leading code units that are dropped before every field: the control characters 1-8 and
// 10-31 and the space (not TAB, not NUL).
inline bool IsSkipped(char16_t c) {
    return (c >= 1 && c <= 8) || (c >= 10 && c <= 32);
}

// A plain field runs over code units at or above the space and over TAB, LF and CR.
inline bool EndsPlainField(char16_t c, char16_t delimiter) {
    return c == delimiter || (c < 0x20 && c != 9 && c != 10 && c != 13);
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
// taken as one (see AppendUnescaped). A NUL or the end of the text ends the text.
//
// 1. Skip the skipped code units.
// 2. While text is left:
//    1. At the quote character: a quoted field runs to the next quote that is not doubled
//       (or to the end of the text) and may hold delimiters, CR and LF.
//    2. Otherwise a plain field runs to the delimiter or to a control character other than
//       TAB, LF and CR (trailing spaces stay).
//    3. Hand the field over, and skip the skipped code units.
//    4. At the delimiter: a delimiter that ends the text adds an empty last field; step
//       past it and skip. Text that follows a closing quote without a delimiter becomes a
//       field of its own.
template <class Sink>
void SplitFields(QStringView text, char16_t delimiter, char16_t quote, Sink&& sink) {
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    auto skip = [&] {
        while (p < end && IsSkipped(*p)) ++p;
    };
    // 1.
    skip();
    // 2.
    while (p < end && *p != 0) {
        if (quote != 0 && *p == quote) {
            // 2.1
            const char16_t* start = ++p;
            bool escaped = false;
            for (;;) {
                while (p < end && *p != quote && *p != 0) ++p;
                if (p < end && *p == quote) {
                    if (p + 1 < end && p[1] == quote) {
                        escaped = true;
                        p += 2;
                        continue;
                    }
                    sink(QStringView(start, p - start), escaped);
                    ++p;
                } else {
                    sink(QStringView(start, p - start), escaped);
                }
                break;
            }
        } else {
            // 2.2
            const char16_t* start = p;
            while (p < end && !EndsPlainField(*p, delimiter)) ++p;
            sink(QStringView(start, p - start), false);
        }
        // 2.3
        skip();
        // 2.4
        if (delimiter != 0 && p < end && *p == delimiter) {
            if (p + 1 == end || p[1] == 0) sink(QStringView(), false);
            ++p;
            skip();
        }
    }
}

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
