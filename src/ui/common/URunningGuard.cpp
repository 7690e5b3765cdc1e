/*
 * Counts the live TRunningGuard objects, so nested runs keep IsRunning true until the last guard
 * is destroyed. CheckIdle reports a refusal through the current message service.
 */
#include "ui/common/URunningGuard.h"

#include "ui/common/UMessageService.h"

namespace {
int& RunCount() {
    static int count = 0;
    return count;
}
}  // namespace

TRunningGuard::TRunningGuard() {
    ++RunCount();
}

TRunningGuard::~TRunningGuard() {
    --RunCount();
}

bool TRunningGuard::IsRunning() {
    return RunCount() > 0;
}

QString TRunningGuard::BusyMessage() {
    return QStringLiteral(
        "A task is still running. Stop it or wait until it ends, then try again.");
}

bool TRunningGuard::CheckIdle() {
    if (!IsRunning()) return true;
    Messages().ShowError(BusyMessage());
    return false;
}
