#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "base/UObject.h"
#include "session/UConvertSession.h"

class TConvertSessionFormMapper;
class TSessionManager;

// Saving and loading the session of a wizard: between the session file, the session and
// the pages (through the form mapper).
//
// Whether the session changed is decided on what the pages give: the session as it would
// be written now, against the same right after it was loaded or last saved. A session
// never saved changed once a file or folder was chosen.
class TConvertSessionSaveLoadAgent : public TObject {
public:
    TConvertSessionSaveLoadAgent(TConvertSession* session, TConvertSessionFormMapper* mapper)
        : FSession(session), FMapper(mapper) {}

    // The wizard is being closed; true lets it close. The pages go into the session; a
    // changed session the user wants saved is validated and saved (a save dialog
    // cancelled keeps the wizard open). A save that fails is shown and keeps the wizard
    // open, so that the session is not lost.
    bool CloseQuery();
    // Validated pages into the session, then the save dialog; true when the file exists.
    // A file put into the default folder (a name without folder) is told.
    bool SaveNow();
    // The session from the file, then into the pages. What a part of the session could not
    // find (its data file, its table) is answered, not raised: the pages open so that it
    // can be chosen again.
    QList<TConvertSession::TLoadProblem> LoadFrom(const QString& path);
    // The pages into the session; whether it differs from what was loaded or saved.
    bool IsChanged();

    // The application's session manager (null without an application object).
    static TSessionManager* Manager();

private:
    // The session as the file would hold it.
    QByteArray SessionText() const;
    // What the pages give now is what was loaded or saved.
    void TakeBaseline();
    bool Save(TSessionManager* manager);

    TConvertSession* FSession;
    TConvertSessionFormMapper* FMapper;
    QByteArray FBaseline;
    bool FHasBaseline = false;
};
