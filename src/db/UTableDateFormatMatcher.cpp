/*
 * Both answers are passed on to the table structure; without a table, there is no parser and no
 * date field.
 */
#include "db/UTableDateFormatMatcher.h"

#include "db/UTableStruct.h"

TDateFormatParser* TTableDateFormatMatcher::Parser() {
    return FTable ? FTable->DateFormatParser() : nullptr;
}

bool TTableDateFormatMatcher::IsDateField(const QString& fieldName) {
    return FTable && FTable->IsDateField(fieldName);
}
