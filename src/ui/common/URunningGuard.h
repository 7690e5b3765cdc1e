#pragma once

#include <QString>

// An import, a script run or a download runs on the window thread and processes window
// messages as it goes, so the user can still press buttons while it runs. For as long as
// a guard lives a run is on; whatever would free what a run uses (closing its window,
// Logoff, Exit, starting it again) asks CheckIdle first and is refused while it is on.
class TRunningGuard {
public:
    TRunningGuard();
    ~TRunningGuard();
    TRunningGuard(const TRunningGuard&) = delete;
    TRunningGuard& operator=(const TRunningGuard&) = delete;

    static bool IsRunning();
    // True when nothing runs; otherwise tells the user to wait or stop the run first and
    // answers false.
    static bool CheckIdle();
    static QString BusyMessage();
};
