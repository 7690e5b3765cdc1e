/*
 * Runs the installed GUI runner or fails when none is installed, and installs this application's
 * session object factory, replacing any earlier one.
 */
#include "app/UTavrine.h"

#include "app/UTavrineSessionObjectFactory.h"
#include "base/UException.h"

void TTavrine::RunGui() {
    const auto& runner = GuiRunnerHook();
    if (!runner)
        throw Exception(QStringLiteral(
            "This build has no user interface; start it with arguments to run sessions."));
    runner();
}

void TTavrine::CreateSessionObjectFactory() {
    FSessionObjectFactory = std::make_unique<TTavrineSessionObjectFactory>();
}
