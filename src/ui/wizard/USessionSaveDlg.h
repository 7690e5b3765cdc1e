#pragma once

#include <QDialog>

#include "app/USessionManager.h"

class QLabel;
class TFileNameEdit;
class TTaskSession;

// "Save Session": the file a session is saved to, checked before the dialog closes (an
// empty name, a name without folder or extension, a file that cannot be created).
class TSessionSaveDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSessionSaveDlg(TTaskSession* session, QWidget* parent = nullptr);

    // Modal; false when cancelled, else the checked path and whether the batch file is
    // wanted.
    bool Execute(TSessionManager::TSaveChoice& choice);

private:
    void Confirm(bool makeBatchFile);

    TTaskSession* FSession;
    TFileNameEdit* FFile = nullptr;
    TSessionManager::TSaveChoice FChoice;
};
