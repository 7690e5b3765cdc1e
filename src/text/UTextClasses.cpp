/*
 * Registers TTxtSourceOptions with TRttiUtil so it can be created by name.
 */
#include "UTextClasses.h"

#include "URttiUtil.h"
#include "UTxtSourceOptions.h"

void RegisterTextClasses() {
    TRttiUtil::RegisterClass<TTxtSourceOptions>();
}
