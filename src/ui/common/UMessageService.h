#pragma once

#include <QString>


// The one way the interactive tool shows a message or asks a question. Windows never open
// message boxes themselves: they call Messages(), which tests replace to record the texts
// and give the answers.
class TMessageService {
public:
    virtual ~TMessageService() = default;

    // An information; `caption` empty: the program's name.
    virtual void Show(const QString& text, const QString& caption = QString());
    // A warning or an error.
    virtual void ShowError(const QString& text, const QString& caption = QString());
    // Yes / No; true for Yes.
    virtual bool AskYesNo(const QString& text, const QString& caption = QString());
    // OK / Cancel; true for OK.
    virtual bool AskOkCancel(const QString& text, const QString& caption = QString());
    // Yes / No / Cancel (a question before something is lost: Yes keeps it).
    enum class TAnswer { Yes, No, Cancel };
    virtual TAnswer AskYesNoCancel(const QString& text, const QString& caption = QString());
    // A line of text; false when cancelled (value then unchanged).
    virtual bool AskText(const QString& caption, const QString& prompt, QString& value);
    // An error that reached the user (logged already): the exception report.
    virtual void ShowException(const QString& message);
};

// The service in use (message boxes unless replaced).
TMessageService& Messages();
// Replaces the service (not owned; null restores the message boxes); answers the one
// that was in use.
TMessageService* SetMessageService(TMessageService* service);

// The window that shows an error which reached the user (the exception report); set once
// at start-up by the program's front end. Without one, the error is shown as a message box.
using TExceptionReportShower = void (*)(const QString& message);
void SetExceptionReportShower(TExceptionReportShower shower);

// The message of a command whose window comes with a later version: "<what> is not
// available in this version yet.".
void ShowNotAvailable(const QString& what);
