#pragma once

#include "formats/UFormatStringDateParser.h"

// The date format parser of DB2 destinations: catalogue names and value rewriting are the
// format-string base's, which is what TIMESTAMP_FORMAT reads.
class TDB2DateFormatParser : public TFormatStringDateParser {
public:
    TDB2DateFormatParser() = default;
    explicit TDB2DateFormatParser(const QLocale& locale) : TFormatStringDateParser(locale) {}
};
