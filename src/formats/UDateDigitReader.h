#pragma once

#include <QStringView>
#include <utility>
#include <vector>

struct TDateFormatRow;

// A date and time as the parts a format's pattern gives; what a format leaves out keeps
// the defaults (1900-01-01 00:00:00.000).
struct TDateTimeParts {
    int Year = 1900;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int MSec = 0;
};

// Reads the values of one date format of the table directly, digit by digit, where the
// format's pattern is only digit fields between fixed separators ("yyyy-mm-dd",
// "dd/mm/yyyy hh24:mi:ss", "yyyymmdd", ...): no regular expression and no date-time object
// per value. The pattern is worked out once; patterns with anything else (month names,
// designators, offsets, optional parts, fields of varying width next to each other) are
// not taken.
//
// A value is read only where the pattern matches it in exactly one way and the date and
// time are valid; anything else (blanks inside, quotes, an invalid date) is left to the
// general reading, which gives the answer or the error. What is read is what the general
// reading gives.
class TDateDigitReader {
public:
    explicit TDateDigitReader(const TDateFormatRow& row);

    // The row's pattern is read directly.
    bool IsUsable() const { return FUsable; }
    // The parts of a value (blanks at both ends are skipped as the general reading skips
    // them); false for a value this reader leaves to the general reading.
    bool Read(QStringView value, TDateTimeParts& parts) const;

private:
    enum class TKind : unsigned char {
        Literal,  // one character
        Blanks,   // one or more white-space characters ("\s+")
        Field     // digits
    };
    enum class TRole : unsigned char {
        Year,
        Year2,  // 2000 + two digits
        Century,
        YearInCentury,
        Month,
        Day,
        Hour,
        Minute,
        Second,
        Fraction
    };
    struct TElement {
        TKind Kind = TKind::Literal;
        char16_t Char = 0;  // Literal
        TRole Role = TRole::Year;
        int MinWidth = 0, MaxWidth = 0;  // digits of a field
        int MaxValue = 0;                // largest value the field's pattern takes
    };
    bool Compile(const TDateFormatRow& row);
    // The value's parts from a field's digits, read as the element says (false where the
    // field is out of its range).
    bool ReadField(const TElement& e, const char16_t* digits, int width, TDateTimeParts& parts,
                   int& century) const;
    // A value of the widest shape read by its places: 1 read, 0 a field out of its range,
    // -1 not of that shape (left to the elements' way).
    int ReadShape(const char16_t* s, TDateTimeParts& parts) const;

    std::vector<TElement> FElements;
    bool FUsable = false;
    // The shape of the values most files write, every field at its widest and one blank for
    // blanks: its length, each separator with its place, each field with its place. A value
    // of exactly this shape is read by these places, without walking the elements.
    struct TShapeField {
        qsizetype Start = 0;
        int Width = 0;
        int MaxValue = 0;
        TRole Role = TRole::Year;
    };
    qsizetype FShapeLength = 0;
    std::vector<std::pair<qsizetype, char16_t>> FSeparators;
    std::vector<TShapeField> FShapeFields;
};
