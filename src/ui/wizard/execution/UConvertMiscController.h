#pragma once

#include "ui/wizard/frame/UDataConvertController.h"
#include "ui/wizard/frame/UDataConvertView.h"

#include <functional>

class QSpinBox;
class TConvertMiscOptions;
class TConvertMiscUIPackage;
class TFileNameEdit;

// Errors to allow and the log file (chosen through its dialog; a file that cannot be
// created is refused when chosen).
class TConvertMiscView : public TDataConvertView {
    Q_OBJECT
public:
    explicit TConvertMiscView(TConvertMiscUIPackage* package);
    // The application data folder + today as "yyyymmdd" + ".log".
    static QString ProposedLogFile();
    // False (and the name cleared) when the file cannot be created, or when it is the
    // session's own file. An existing file is opened for appending only: nothing of it is
    // lost.
    bool CheckLogFile();
    // The session file of the wizard (empty until the session is saved or loaded).
    std::function<QString()> SessionFile;

    QSpinBox* ErrorsToAllow() const { return FErrors; }
    TFileNameEdit* LogFile() const { return FLogFile; }

private:
    QSpinBox* FErrors;
    TFileNameEdit* FLogFile;
};

class TConvertMiscController : public TDataConvertController {
public:
    TConvertMiscOptions* MiscOptions() const;
    TConvertMiscView* MiscView() const;
    // The log file as the page shows it (the options' when there is no page).
    QString CurrentLogFile() const;

protected:
    void SaveControls() override;
    void LoadControls() override;
    TDataConvertView* CreateView() override;
};
