#pragma once

// Module initialisation, run once before the application object exists: the logger
// registry and the debug memory log, the settings file "config.ini", and the
// registration of the classes that are created by name.
void InitTavrineModule();
