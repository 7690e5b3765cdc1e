#pragma once

#include "app/UTavrine.h"

// The last link of the application class chain: the one application object.
class TTavrine2 : public TTavrine {
public:
    // Creates the application object on the first call (running its construction
    // sequence) and answers it; raises ESilentAbort when the construction failed.
    static TTavrine2* Instance();
    // Makes a new application object; raises ESilentAbort when one exists already or when
    // its construction fails.
    static TTavrine2* Create();

protected:
    TTavrine2() = default;
};
