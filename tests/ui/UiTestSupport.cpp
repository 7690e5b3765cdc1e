/*
 * Drives the GUI under test from the test body: widgets are found by object name and then clicked
 * or typed into, and a queue of answers handles the modal dialogs that the code under test opens.
 * TModalAnswers polls for the active modal widget every 20 ms and hands it the front answer on a
 * later turn of the event loop. Any dialog left open past its patience is pictured, closed and
 * reported. TMessageRecorder and TDesktopRecorder put themselves in place of the message service
 * and the desktop opener while they live, and restore what they replaced when destroyed. TUiTest
 * gives each test its own settings and data folders and creates both recorders; on a failure it
 * pictures the visible windows, and in every case it frees the application before dropping the
 * recorders in reverse order.
 */
#include "tests/ui/UiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <QTimerEvent>

#include "app/UTavrine2.h"
#include "base/UAppConfig.h"
#include "ui/mainwindow/UGuiHooks.h"

// --- widgets ---

void Click(QObject* root, const QString& name) {
    // Find raises EWidgetNotFound for a missing button, so the test fails with the name rather
    // than dereferencing null.
    Find<QAbstractButton>(root, name)->click();
}

// Only a line edit or an editable combo box accepts text; anything else, including a non-editable
// combo box, raises EWidgetNotFound.
void TypeInto(QObject* root, const QString& name, const QString& text) {
    QWidget* widget = Find<QWidget>(root, name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable()) {
        combo->setEditText(text);
        return;
    }
    throw EWidgetNotFound(name.toStdString() + " takes no typed text");
}

void ChooseLogonKind(QDialog* dialog, const QString& kind) {
    auto* kinds = Find<QComboBox>(dialog, QStringLiteral("cbbDBType"));
    // Matches the item data, not the shown text; gives -1 when no item carries `kind`.
    const int index = kinds->findData(kind);
    if (index < 0) throw EWidgetNotFound("no kind " + kind.toStdString() + " offered");
    kinds->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so it
    // is emitted here to reach the handlers that react to a user's pick.
    Q_EMIT kinds->activated(index);
}

void AnswerLogon(TModalAnswers& answers, const QString& kind,
                 const QList<QPair<QString, QString>>& texts) {
    // For kind "X" this queues "DB2LogonForm" (switch to X) and then "XLogonForm"; for DB2 itself
    // only the form answer is queued.
    if (kind != QStringLiteral("DB2"))
        answers.Then(QStringLiteral("DB2LogonForm"),
                     [kind](QDialog* dialog) { ChooseLogonKind(dialog, kind); });
    // `texts` is captured by value because the answer runs later, from Poll's timer, after this
    // call has returned.
    answers.Then(kind + QStringLiteral("LogonForm"), [texts](QDialog* dialog) {
        for (const auto& [name, text] : texts) TypeInto(dialog, name, text);
        Click(dialog, QStringLiteral("btnConnect"));
    });
}

// --- modal dialogs ---

TModalAnswers::TModalAnswers(int patienceMs) : FPatience(patienceMs) {
    // The 20 ms timer starts at construction, so dialogs are caught whenever an event loop runs,
    // including a modal dialog's own loop.
    FTimer = startTimer(20);
}

TModalAnswers::~TModalAnswers() {
    killTimer(FTimer);
    // Each answer still queued means its dialog never showed; each is reported as a separate
    // failure.
    for (const TEntry& entry : FAnswers)
        ADD_FAILURE() << "the dialog " << entry.Name.toStdString() << " never appeared";
}

TModalAnswers& TModalAnswers::Then(const QString& name, TAnswer answer) {
    FAnswers.push_back({name, std::move(answer)});
    return *this;
}

TModalAnswers& TModalAnswers::ThenAccept(const QString& name) {
    return Then(name, [](QDialog* dialog) { dialog->accept(); });
}

TModalAnswers& TModalAnswers::ThenReject(const QString& name) {
    return Then(name, [](QDialog* dialog) { dialog->reject(); });
}

bool TModalAnswers::WaitUntilAnswered(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // Answers are only consumed by Poll, so events must be processed here for the timer to fire;
    // an empty queue returns true at once.
    while (!FAnswers.empty() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return FAnswers.empty();
}

bool TModalAnswers::eventFilter(QObject* watched, QEvent* event) {
    // A dialog that closes is done: shown again (a dialog kept for reuse) it is new.
    if (event->type() == QEvent::Hide) {
        // Forgetting the hidden dialog lets a reused dialog, when shown again, take the next
        // answer; the event itself is never consumed.
        FOpenAnswered.removeIf([watched](const QPointer<QWidget>& w) { return w == watched; });
        watched->removeEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
}

void TModalAnswers::timerEvent(QTimerEvent* event) {
    if (event->timerId() == FTimer) Poll();
}

void TModalAnswers::Poll() {
    // Dialogs answered and still open: the one on top may be waiting for its answer to
    // finish, or for a dialog its answer opened. A dialog shown again later is new.
    FOpenAnswered.removeIf([](const QPointer<QWidget>& w) { return !w; });
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
        FWaiting = nullptr;
        return;
    }
    // A modal that is already answered, or one arriving when no answer is left, falls through to
    // the patience check below.
    if (!FOpenAnswered.contains(modal) && !FAnswers.empty()) {
        TEntry entry = std::move(FAnswers.front());
        FAnswers.pop_front();
        FOpenAnswered << modal;
        modal->installEventFilter(this);  // its hiding ends the answer
        FWaiting = nullptr;
        const QString name = modal->objectName();
        FAnswered << name;
        // A name mismatch is reported, but the answer still runs on the dialog that did appear.
        if (!entry.Name.isEmpty() && entry.Name != name)
            ADD_FAILURE() << "expected the dialog " << entry.Name.toStdString() << ", got "
                          << name.toStdString();
        // The answer runs on its own turn of the event loop, so that dialogs it opens are
        // seen by this timer again.
        QPointer<QDialog> target = qobject_cast<QDialog*>(modal);
        QTimer::singleShot(0, this, [target, answer = std::move(entry.Answer)] {
            // The dialog may be gone before this turn, and a modal that is not a QDialog yields a
            // null target, so its answer is skipped and patience closes it.
            if (!target) return;
            try {
                answer(target);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "answering " << target->objectName().toStdString() << ": "
                              << e.what();
                // Rejecting after a failed answer keeps the test from waiting out the patience;
                // the answer may already have deleted the dialog, hence the check.
                if (target) target->reject();
            }
        });
        return;
    }
    // A dialog nobody answers (or left open) is closed after a while, with its picture.
    if (modal != FWaiting) {
        FWaiting = modal;
        FWaitingSince = QDateTime::currentMSecsSinceEpoch();
        return;
    }
    if (QDateTime::currentMSecsSinceEpoch() - FWaitingSince < FPatience) return;
    const QString path =
        SaveWindowPicture(modal, QStringLiteral("unanswered-") + modal->objectName());
    ADD_FAILURE() << "the dialog " << modal->objectName().toStdString()
                  << " was left open; its picture: " << path.toStdString();
    FWaiting = nullptr;
    // A QDialog is rejected so that its exec returns; any other modal widget is simply closed.
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

// --- messages ---

TMessageRecorder::TMessageRecorder() : FPrevious(SetMessageService(this)) {}

TMessageRecorder::~TMessageRecorder() {
    SetMessageService(FPrevious);
}

QStringList TMessageRecorder::Texts() const {
    QStringList texts;
    // Only the texts are collected; kinds and captions are dropped.
    for (const TEntry& entry : Entries) texts << entry.Text;
    return texts;
}

void TMessageRecorder::Show(const QString& text, const QString& caption) {
    Entries.append({QStringLiteral("show"), text, caption});
}

void TMessageRecorder::ShowError(const QString& text, const QString& caption) {
    Entries.append({QStringLiteral("error"), text, caption});
}

// The exception report is recorded as the error it reports.
void TMessageRecorder::ShowException(const QString& message) {
    // Recorded with kind "error" so that checks on errors also see exception reports.
    Entries.append({QStringLiteral("error"), message, QStringLiteral("Error")});
}

// Yes/no and ok/cancel questions draw from the same `Answers` queue, in the order they are asked.
bool TMessageRecorder::NextAnswer(const QString& text) {
    if (Answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool answer = Answers.front();
    Answers.pop_front();
    return answer;
}

bool TMessageRecorder::AskYesNo(const QString& text, const QString& caption) {
    // The entry is recorded before answering, so an unexpected question still shows in Entries.
    Entries.append({QStringLiteral("yesno"), text, caption});
    return NextAnswer(text);
}

bool TMessageRecorder::AskOkCancel(const QString& text, const QString& caption) {
    Entries.append({QStringLiteral("okcancel"), text, caption});
    return NextAnswer(text);
}

TMessageService::TAnswer TMessageRecorder::AskYesNoCancel(const QString& text,
                                                          const QString& caption) {
    Entries.append({QStringLiteral("yesnocancel"), text, caption});
    if (ChoiceAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return TAnswer::Cancel;
    }
    const TAnswer answer = ChoiceAnswers.front();
    ChoiceAnswers.pop_front();
    return answer;
}

bool TMessageRecorder::AskText(const QString& caption, const QString& prompt, QString& value) {
    // The prompt is stored as the entry's Text; on an empty queue `value` is left untouched.
    Entries.append({QStringLiteral("text"), prompt, caption});
    if (TextAnswers.empty()) {
        ADD_FAILURE() << "unexpected text question: " << prompt.toStdString();
        return false;
    }
    value = TextAnswers.front();
    TextAnswers.pop_front();
    return true;
}

// --- desktop ---

TDesktopRecorder::TDesktopRecorder() : FPrevious(DesktopOpener()) {
    // Result is read at each call, so a test may change it after construction; the lambda holds
    // `this`, hence the restore in the destructor.
    DesktopOpener() = [this](const QUrl& url) {
        Opened << url;
        return Result;
    };
}

TDesktopRecorder::~TDesktopRecorder() {
    DesktopOpener() = FPrevious;
}

// --- pictures ---

void ExpectNothingCut(QWidget* window) {
    QList<QWidget*> widgets;
    // Word-wrapping labels are left out because they can reflow into more lines instead of being
    // cut.
    for (QLabel* label : window->findChildren<QLabel*>())
        if (!label->wordWrap() && !label->text().isEmpty()) widgets << label;
    // The icon buttons that a line edit draws for its actions are sized by the edit.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (!qobject_cast<QLineEdit*>(button->parentWidget())) widgets << button;
    for (QWidget* widget : widgets) {
        if (!widget->isVisibleTo(window)) continue;
        // A label at 80x20 whose hint is 95x20 fails, reported as "is 80x20, needs 95x20".
        const QSize need = widget->minimumSizeHint();
        EXPECT_TRUE(widget->width() >= need.width() && widget->height() >= need.height())
            << window->objectName().toStdString() << ": " << widget->objectName().toStdString()
            << " \""
            << (qobject_cast<QLabel*>(widget) ? qobject_cast<QLabel*>(widget)->text()
                                              : qobject_cast<QAbstractButton*>(widget)->text())
                   .toStdString()
            << "\" is " << widget->width() << "x" << widget->height() << ", needs " << need.width()
            << "x" << need.height();
    }
}

QString SaveWindowPicture(QWidget* window, const QString& name) {
    const QString runtime = qEnvironmentVariable("TAVRINE_TEST_RUNTIME");
    // With TAVRINE_TEST_RUNTIME set, pictures go to the parent of that folder; otherwise to the
    // system temp folder.
    const QString folder =
        (runtime.isEmpty() ? QDir::tempPath() : runtime + QStringLiteral("/..")) +
        QStringLiteral("/ui-pictures");
    QDir().mkpath(folder);
    QString file = name;
    // For example "unanswered-Logon Form" becomes "unanswered-Logon_Form".
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    const QString path = QDir::cleanPath(folder + u'/' + file + QStringLiteral(".png"));
    // The path is returned even when saving fails.
    window->grab().save(path);
    return path;
}

// --- fixture ---

void TUiTest::SetUp() {
    // Own folders: the user settings (remembered logons, recent lists, NotShowLaunch) and
    // the data folder (config.ini, exception.log).
    FHome = std::make_unique<QTemporaryDir>();
    // Failing here ends the test before any folder or variable is changed.
    ASSERT_TRUE(FHome->isValid());
    QDir().mkpath(FHome->filePath(QStringLiteral("config")));
    QDir().mkpath(FHome->filePath(QStringLiteral("data")));
    // Qt settings for the user scope now live under this test's folder, so remembered logons and
    // recent lists start empty.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       FHome->filePath(QStringLiteral("config")));
    // Kept so that TearDown can put the variable back.
    FOldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", FHome->filePath(QStringLiteral("data")).toLocal8Bit());
    AppConfig().DefaultFieldType.clear();
    InstallGuiHooks();
    Messages = std::make_unique<TMessageRecorder>();
    Desktop = std::make_unique<TDesktopRecorder>();
}

void TUiTest::TearDown() {
    // Pictures are named "<suite>.<test>-<window object name>".
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (HasFailure()) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                SaveWindowPicture(window, QString::fromLatin1(info->test_suite_name()) + u'.' +
                                              QString::fromLatin1(info->name()) + u'-' +
                                              window->objectName());
    }
    // Windows before the application object whose factories they use.
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    // Delivers pending deleteLater deletions while the application object still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete FApp;
    FApp = nullptr;
    // Reverse order of creation, so each recorder restores what it replaced.
    Desktop.reset();
    Messages.reset();
    qputenv("XDG_DATA_HOME", FOldDataHome);
}

TTavrine2* TUiTest::App() {
    // Created at first use and then kept for the rest of the test.
    if (!FApp) FApp = TTavrine2::Create();
    return FApp;
}

QString TUiTest::DataFolder() const {
    return FHome->filePath(QStringLiteral("data"));
}

QString TUiTest::UniqueName(const QString& stem) {
    // "schema" in process 4242 gives "schema_4242"; the same stem always gives the same name
    // within one process.
    return stem + u'_' + QString::number(QCoreApplication::applicationPid());
}
