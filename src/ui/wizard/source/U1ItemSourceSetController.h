#pragma once

#include <QStringList>

#include "ui/wizard/frame/UDataConvertController.h"

class TSourceController;
class TSourceOptions;
class TSourceSetOptions;
class TSourceUIPackage;

// One source: the source kind's controller as its only sub-controller, on the same part
// package. A change re-reads the source's column names and sample rows, which the page's
// sample grid (when it has one) and the other controllers show.
class T1ItemSourceSetController : public TDataConvertController {
public:
    // Takes ownership of the source controller.
    explicit T1ItemSourceSetController(TSourceController* sourceController);
    ~T1ItemSourceSetController() override;

    void SetOptions(TDataConvertModel* options) override;
    TSourceSetOptions* SourceSetOptions() const;
    TSourceController* SourceController() const { return FSource; }

    // The source's names and sample rows into the page's grid, the reader's notes on
    // reading them beside the encoding.
    void ShowSample();

protected:
    void InitUIForSubControllers() override;
    void LoadControls() override;
    void OptionsChanged() override;

private:
    TSourceController* FSource;
    QStringList FReadingNotes;
};

// Reads the source's column names and sample rows again; a source that cannot be read
// (no file yet, a missing file) has none. Answers the reader's notes on that reading.
QStringList RereadSourceInfo(TSourceSetOptions* sourceSet);
// The notes the source's reader made on its last reading (taken from it).
QStringList TakeReadingNotes(TSourceOptions* source);
// The notes in the page's note label with a warning icon (hidden when there are none).
// Only the start of the file is read for the sample rows: the tooltip says so.
void ShowReadingNotes(TSourceUIPackage* package, TSourceOptions* source, const QStringList& notes);
