#pragma once

#include <QDialog>

#include "diagnostics/UUpdateCheck.h"

class QCheckBox;
class QLabel;

// The answer of the update check ("Upgrade Notify" at start, "Check Update" from the Help
// menu): a newer version and where to get it, or that this is the latest version and
// where the update news are; "Do not remind me again" is written at once.
class TNotifyUpdateDlg : public QDialog {
    Q_OBJECT
public:
    explicit TNotifyUpdateDlg(const TUpdateCheck::TAnswer& answer, QWidget* parent = nullptr);

    // Shows the dialog for an answer (the front end's update notice); a manual check that
    // could not reach the server shows why instead.
    static void ShowAnswer(const TUpdateCheck::TAnswer& answer);

private:
    QUrl FPage;
};
