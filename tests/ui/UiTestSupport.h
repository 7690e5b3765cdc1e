#pragma once

// Support for the GUI tests: widgets found by object name, modal dialogs answered in turn,
// the message service and the desktop opener replaced by recorders, windows saved as
// pictures, and a fixture that gives each test its own settings and data folders.

#include <gtest/gtest.h>

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>

#include "ui/common/UDesktopOpener.h"
#include "ui/common/UMessageService.h"

#include <ostream>

class QAbstractButton;

class TTavrine2;

// Raised by Find when a widget is missing: a test body reports it as a failure, and a
// modal answer that raises it closes its dialog.
class EWidgetNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The child of `root` with the object name (of type T); raises EWidgetNotFound naming
// both when there is none.
template <class T = QWidget>
T* Find(QObject* root, const QString& name) {
    T* found = root ? root->findChild<T*>(name) : nullptr;
    if (!found)
        throw EWidgetNotFound("no " + name.toStdString() + " in " +
                              (root ? root->objectName().toStdString() : std::string("(none)")));
    return found;
}

// Clicks a button found by name (the click runs to its end, modal dialogs included).
void Click(QObject* root, const QString& name);
// Types into a line edit or an editable combo box found by name (the old text replaced).
void TypeInto(QObject* root, const QString& name, const QString& text);

class TModalAnswers;

// Picks a kind in the logon dialog's "cbbDBType" as a user would (the dialog closes and
// the main window shows that kind's dialog).
void ChooseLogonKind(QDialog* dialog, const QString& kind);
// The answers that log the main window on: in the DB2 dialog shown first, the kind is
// switched when it is another; then the kind's dialog gets the texts (object name, text)
// and Connect is clicked.
void AnswerLogon(TModalAnswers& answers, const QString& kind,
                 const QList<QPair<QString, QString>>& texts);

// Answers the modal dialogs that the code under test opens, in the order given. Each
// answer gets the dialog (checked against the expected object name) and must close it
// (accept, reject, or a click that does). A dialog without an answer, or one left open by
// its answer, is pictured, closed and reported as a failure after `patienceMs`, so a test
// never hangs. Nested dialogs (opened from an answer) are answered too.
class TModalAnswers : public QObject {
    Q_OBJECT
public:
    explicit TModalAnswers(int patienceMs = 8000);
    ~TModalAnswers() override;

    using TAnswer = std::function<void(QDialog* dialog)>;
    // The next dialog to appear must be named `name` (any when empty).
    TModalAnswers& Then(const QString& name, TAnswer answer);
    // Shorthands: the next dialog is accepted / rejected as it is.
    TModalAnswers& ThenAccept(const QString& name);
    TModalAnswers& ThenReject(const QString& name);

    int Pending() const { return int(FAnswers.size()); }
    // The names of the dialogs answered so far.
    const QStringList& Answered() const { return FAnswered; }
    // Runs the event loop until every answer was used (false after `timeoutMs`).
    bool WaitUntilAnswered(int timeoutMs = 15000);

private:
    void Poll();

    struct TEntry {
        QString Name;
        TAnswer Answer;
    };
    std::deque<TEntry> FAnswers;
    QStringList FAnswered;
    QList<QPointer<QWidget>> FOpenAnswered;
    QPointer<QWidget> FWaiting;
    qint64 FWaitingSince = 0;
    int FPatience;
    int FTimer = 0;

protected:
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Records what the user interface tells and asks, and gives the answers queued for its
// questions. Installed while it lives.
class TMessageRecorder : public TMessageService {
public:
    TMessageRecorder();
    ~TMessageRecorder() override;

    struct TEntry {
        QString Kind;  // "show", "error", "yesno", "okcancel", "yesnocancel", "text"
        QString Text;
        QString Caption;
    };
    QList<TEntry> Entries;
    // Answers of AskYesNo / AskOkCancel in order; an unexpected question fails the test and
    // is answered false.
    std::deque<bool> Answers;
    std::deque<QString> TextAnswers;
    // Answers of AskYesNoCancel in order ("yesnocancel"); an unexpected question fails the
    // test and is answered Cancel.
    std::deque<TAnswer> ChoiceAnswers;

    QStringList Texts() const;
    QString Last() const { return Entries.isEmpty() ? QString() : Entries.last().Text; }
    bool Contains(const QString& text) const { return Texts().contains(text); }
    void Clear() { Entries.clear(); }

    void Show(const QString& text, const QString& caption) override;
    void ShowError(const QString& text, const QString& caption) override;
    bool AskYesNo(const QString& text, const QString& caption) override;
    bool AskOkCancel(const QString& text, const QString& caption) override;
    TAnswer AskYesNoCancel(const QString& text, const QString& caption) override;
    bool AskText(const QString& caption, const QString& prompt, QString& value) override;
    void ShowException(const QString& message) override;

private:
    bool NextAnswer(const QString& text);
    TMessageService* FPrevious;
};

// Records what would be opened with the desktop; answers `Result`.
class TDesktopRecorder {
public:
    TDesktopRecorder();
    ~TDesktopRecorder();
    QList<QUrl> Opened;
    bool Result = true;

private:
    TDesktopOpener FPrevious;
};

// Fails for every visible label or button of the window narrower or lower than its text
// needs (a cut caption), naming it.
void ExpectNothingCut(QWidget* window);

// Saves the window's picture as <build>/ui-pictures/<name>.png and answers the path.
QString SaveWindowPicture(QWidget* window, const QString& name);

// Each GUI test gets fresh settings and data folders (so that tests running at the same
// time do not share remembered logons or config.ini), the GUI's hooks, a message recorder
// and a desktop recorder. A failing test saves a picture of every window still open.
class TUiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The application object (its destination factory is DB2 until a logon picks
    // another kind); freed by TearDown.
    TTavrine2* App();
    QString DataFolder() const;
    // A name unique to this test process, for schemas and files.
    static QString UniqueName(const QString& stem);

    std::unique_ptr<QTemporaryDir> FHome;
    std::unique_ptr<TMessageRecorder> Messages;
    std::unique_ptr<TDesktopRecorder> Desktop;

private:
    TTavrine2* FApp = nullptr;
    QByteArray FOldDataHome;
};
