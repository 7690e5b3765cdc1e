/*
 * Sets up the data application by raising the global progress step limit.
 */
#include "app/UDataApp.h"

#include "base/UGlobals.h"

void TDataApp::InitGlobals() { Globals().ProgressStepLimit = 1000; }
