#pragma once

#include <QString>

#include "base/UObject.h"

class TConvertSession;
class TConvertSessionFormMapper;
class TSessionManager;

// Saving and loading the session of a wizard: between the session file, the session and
// the pages (through the form mapper).
class TConvertSessionSaveLoadAgent : public TObject {
public:
    TConvertSessionSaveLoadAgent(TConvertSession* session, TConvertSessionFormMapper* mapper)
        : FSession(session), FMapper(mapper) {}

    // The wizard is being closed; true lets it close. The pages go into the session; a
    // changed session the user wants saved is validated and saved. A save that fails is
    // shown and keeps the wizard open, so that the session is not lost.
    bool CloseQuery();
    // Validated pages into the session, then the save dialog; true when the file exists.
    bool SaveNow();
    // The session from the file, then into the pages.
    void LoadFrom(const QString& path);

    // The application's session manager (null without an application object).
    static TSessionManager* Manager();

private:
    TConvertSession* FSession;
    TConvertSessionFormMapper* FMapper;
};
