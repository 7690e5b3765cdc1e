#pragma once

#include "formats/UDateFormatMatcher.h"

class TTableStruct;

// The matcher of a table destination: it suggests formats for the table's date and time
// columns, with the date format parser of the table's structure.
class TTableDateFormatMatcher : public TDateFormatMatcher {
public:
    explicit TTableDateFormatMatcher(TTableStruct* table) : FTable(table) {}

    TDateFormatParser* Parser() override;
    bool Enabled() override { return true; }
    bool IsDateField(const QString& fieldName) override;

private:
    TTableStruct* FTable;
};
