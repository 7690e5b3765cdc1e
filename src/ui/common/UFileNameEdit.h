#pragma once

#include <QLineEdit>
#include <QString>
#include <functional>

class QAction;

// A line edit for a file or folder name with a browse action at its right end ("...",
// also F4 and Alt+Down while the edit has the focus). FileNameChanged is raised when the
// user has chosen a name: through the dialog, or by typing and leaving the edit (Enter or
// focus out) after editing it; setText from code raises nothing.
class TFileNameEdit : public QLineEdit {
    Q_OBJECT
public:
    enum TMode { fmOpenFile, fmSaveFile, fmFolder };

    explicit TFileNameEdit(TMode mode = fmOpenFile, QWidget* parent = nullptr);

    // A filter as "Text files (*.txt;*.csv)|*.txt;*.csv|All files (*.*)|*.*".
    void SetFilter(const QString& filter);
    // Appended ("." + extension) to a chosen file name without one (save mode).
    void SetDefaultExt(const QString& ext) { FDefaultExt = ext; }
    void SetDialogTitle(const QString& title) { FTitle = title; }
    // Typing is off; the name comes from the dialog only.
    void SetTypingAllowed(bool allowed);
    TMode Mode() const { return FMode; }
    QAction* BrowseAction() const { return FBrowse; }

    // Shows the dialog; a chosen name replaces the text and raises FileNameChanged.
    void Browse();

    // The dialog of every file name edit: answers the chosen name (empty when cancelled).
    // Tests replace it.
    using TChooser = std::function<QString(TFileNameEdit* edit)>;
    static TChooser& Chooser();
    // The filter in the platform dialog's form ("Text files (*.txt *.csv);;All files (*)").
    static QString DialogFilter(const QString& filter);
    QString DialogFilterText() const { return DialogFilter(FFilter); }
    QString DefaultExt() const { return FDefaultExt; }
    QString DialogTitle() const { return FTitle; }

    // The open dialog of commands that ask for a file without an edit (loading a session),
    // starting in `folder`: answers the chosen name, empty when cancelled. Tests replace it.
    using TOpenChooser = std::function<QString(QWidget* parent, const QString& title,
                                               const QString& filter, const QString& folder)>;
    static TOpenChooser& OpenChooser();

Q_SIGNALS:
    void FileNameChanged(const QString& name);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Finished();

    TMode FMode;
    QString FFilter;
    QString FDefaultExt;
    QString FTitle;
    bool FEdited = false;
    QAction* FBrowse = nullptr;
};
