#include "formats/UFormatsClasses.h"

#include "base/URttiUtil.h"
#include "formats/UDateFormatParser.h"

void RegisterFormatsClasses() {
    // The DB object factory creates a destination kind's date format parser by name.
    TRttiUtil::RegisterClass<TDateFormatParser>();
}
