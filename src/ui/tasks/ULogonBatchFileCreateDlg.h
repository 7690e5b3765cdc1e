#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class TFileNameEdit;
class TLogonBatchFileCreator;
class TLogonBatchOptions;

// "Create Batch File": the session file, the log file and the batch file of a script that
// runs the session unattended, with the logons that go into the session file shown (their
// passwords as "******"). OK checks the names, writes the session's logon sections and the
// script, tells where it is and opens it in the user's editor; a failed check is shown
// and the dialog stays open on the offending field.
class TLogonBatchFileCreateDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLogonBatchFileCreateDlg(TLogonBatchFileCreator* creator, QWidget* parent = nullptr);
    ~TLogonBatchFileCreateDlg() override;

    // The fields proposed for a session file (the same path ending in ".log" and ".sh");
    // empty: all empty until the user chooses a session file, which proposes the other two.
    void ProposeFor(const QString& sessionFile);

    TLogonBatchOptions* Options() const { return FOptions.get(); }

    // "Create && Schedule Task" writes the batch file and hands it to the front end's task
    // scheduling (TLogonBatchFileCreator::ScheduleHook); without one the button is disabled.

private:
    // The fields into the options, validated and written; false (message shown, focus on
    // the field) when refused.
    bool CreateFile();
    void Ok();
    void CreateAndSchedule();
    // Proposes the log and batch file names for a session file the user chose.
    void SessionFileChosen(const QString& sessionFile);

    std::unique_ptr<TLogonBatchOptions> FOptions;
    TFileNameEdit* FSessionFile = nullptr;
    TFileNameEdit* FLogFile = nullptr;
    TFileNameEdit* FBatchFile = nullptr;
    // The log and batch file names proposed for the session file last chosen: a field that
    // still holds its proposal follows the next session file chosen.
    QString FProposedLog;
    QString FProposedBatch;
    QPushButton* FSchedule = nullptr;
};
