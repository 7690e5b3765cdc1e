#include "UGlobals.h"

TGlobals& Globals() {
    static TGlobals globals;
    return globals;
}
