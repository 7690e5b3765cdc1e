/*
 * Creates the application object; the unique_ptr deletes it if Construct throws, and release hands
 * it over only after success.
 */
#include "app/UTavrine2.h"

#include <memory>

TTavrine2* TTavrine2::Create() {
    std::unique_ptr<TTavrine2> app(new TTavrine2());
    app->Construct();
    return app.release();
}

TTavrine2* TTavrine2::Instance() {
    if (!HasInstance()) return Create();
    auto* app = dynamic_cast<TTavrine2*>(TApp::Instance());
    if (!app) throw Exception(QStringLiteral("TApp not create."));
    return app;
}
