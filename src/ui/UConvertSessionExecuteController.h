#pragma once

#include "UDataConvertController.h"

class TConvertSession;

// Runs the session from the execution page. The run itself comes with the execution page's
// own version; until then Run tells the user so.
class TConvertSessionExecuteController : public TDataConvertController {
public:
    // The whole session (not owned).
    void SetSession(TConvertSession* session) { FSession = session; }
    TConvertSession* Session() const { return FSession; }
    virtual void Run();
    virtual void Stop() {}

private:
    TConvertSession* FSession = nullptr;
};

// The run of a folder: every file of the folder.
class TNItemConvertSessionExecuteController : public TConvertSessionExecuteController {};

// The item map of this system's wizards keeps nothing on a page.
class TNullItemMapController : public TDataConvertController {
public:
    // The results of a run (nothing to show).
    void UpdateResults() {}
};
