#pragma once

#include "app/UApp.h"

class TDataApp : public TApp {
public:
    // Sets the process-wide progress step limit to 1000.
    void InitGlobals() override;
};
