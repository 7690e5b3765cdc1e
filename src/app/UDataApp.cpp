#include "UDataApp.h"

#include "UGlobals.h"

void TDataApp::InitGlobals() { Globals().ProgressStepLimit = 1000; }
