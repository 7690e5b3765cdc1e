#pragma once

#include "session/UMruList.h"

// The SQL files last loaded or saved in a query window: at most 10 paths under
// "Software\Quorvane\Tavrine2\SqlFileList". Only recorded; no menu shows them.
class TSqlMruList : public TMruList {
public:
    TSqlMruList() { RegistryKey = QStringLiteral("Software\\Quorvane\\Tavrine2\\SqlFileList"); }
};
