#include "UFormatsClasses.h"

#include "UDateFormatParser.h"
#include "URttiUtil.h"

void RegisterFormatsClasses() {
    // The DB object factory creates a destination kind's date format parser by name.
    TRttiUtil::RegisterClass<TDateFormatParser>();
}
