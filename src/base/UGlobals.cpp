/*
 * One lazily built process-wide TGlobals, shared by every caller of Globals().
 */
#include "base/UGlobals.h"

TGlobals& Globals() {
    static TGlobals globals;
    return globals;
}
