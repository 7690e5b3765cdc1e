#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QToolButton;

// "Start a task - Tavrine2": the wizards and the saved sessions to start from, shown after
// logon. The dialog only answers what was chosen; the main window runs it.
class TStartTaskDlg : public QDialog {
    Q_OBJECT
public:
    enum class TChoice {
        None,
        ImportFromFile,
        ImportFromFolder,
        LoadFileSession,  // the "Load Session" commands
        LoadFolderSession,
        OpenFileSession,  // a recent session file: Path
        OpenFolderSession,
    };

    explicit TStartTaskDlg(QWidget* parent = nullptr);
    // Modal; what the user chose (None when closed).
    TChoice Execute();
    const QString& Path() const { return FPath; }

private:
    void Choose(TChoice choice, const QString& path = QString());
    QToolButton* SessionButton(const QString& name, TChoice load, TChoice open, bool folders);
    void FillRecent(QToolButton* button, TChoice open, bool folders);

    TChoice FChoice = TChoice::None;
    QString FPath;
    QCheckBox* FNotShow = nullptr;
    QToolButton* FFileSessions = nullptr;
    QToolButton* FFolderSessions = nullptr;
};
