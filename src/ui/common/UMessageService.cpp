/*
 * Shows every message box and question of the tool through one replaceable service. Messages()
 * gives the current service. It starts as a built-in instance that opens Qt message boxes.
 * SetMessageService swaps in another service, and a null argument restores the built-in one. Each
 * box gets the program's name as its caption when none is given. Each box is parented to the
 * window the user is working in. ShowException hands the message to a registered report window, or
 * else to ShowError.
 */
#include "ui/common/UMessageService.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>


namespace {
QString CaptionOr(const QString& caption) {
    return caption.isEmpty() ? QStringLiteral("Tavrine2") : caption;
}

// A modal dialog comes first, so a box opened while a dialog runs stacks above that dialog.
// Otherwise the box uses the active window. When no window of the program is active, the result is
// null.
QWidget* DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

TMessageService* Boxes() {
    static TMessageService boxes;
    return &boxes;
}

// A pointer held by reference, so SetMessageService can rebind it. It is never null, because a
// null argument falls back to the built-in boxes.
TMessageService*& Current() {
    static TMessageService* current = Boxes();
    return current;
}
}  // namespace

void TMessageService::Show(const QString& text, const QString& caption) {
    QMessageBox::information(DialogParent(), CaptionOr(caption), text);
}

void TMessageService::ShowError(const QString& text, const QString& caption) {
    QMessageBox::warning(DialogParent(), CaptionOr(caption), text);
}

bool TMessageService::AskYesNo(const QString& text, const QString& caption) {
    return QMessageBox::question(DialogParent(), CaptionOr(caption), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool TMessageService::AskOkCancel(const QString& text, const QString& caption) {
    return QMessageBox::question(DialogParent(), CaptionOr(caption), text,
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

TMessageService::TAnswer TMessageService::AskYesNoCancel(const QString& text,
                                                         const QString& caption) {
    // Yes is the default button, and any result other than Yes or No counts as Cancel.
    switch (QMessageBox::question(DialogParent(), CaptionOr(caption), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Yes)) {
        case QMessageBox::Yes:
            return TAnswer::Yes;
        case QMessageBox::No:
            return TAnswer::No;
        default:
            return TAnswer::Cancel;
    }
}

// `value` is both the text shown at first and the result. It is written only on OK, so a cancel
// leaves the caller's text as it was.
bool TMessageService::AskText(const QString& caption, const QString& prompt, QString& value) {
    bool ok = false;
    const QString text = QInputDialog::getText(DialogParent(), CaptionOr(caption), prompt,
                                               QLineEdit::Normal, value, &ok);
    if (ok) value = text;
    return ok;
}

namespace {
TExceptionReportShower& ReportShower() {
    static TExceptionReportShower shower = nullptr;
    return shower;
}
}  // namespace

void SetExceptionReportShower(TExceptionReportShower shower) {
    ReportShower() = shower;
}

void TMessageService::ShowException(const QString& message) {
    // ShowError is virtual, so with no shower set, a replaced service's own ShowError receives the
    // message.
    if (TExceptionReportShower shower = ReportShower())
        shower(message);
    else
        ShowError(message);
}

TMessageService& Messages() {
    return *Current();
}

// Returns the service that was in use before, so a caller can restore it afterwards.
TMessageService* SetMessageService(TMessageService* service) {
    TMessageService* previous = Current();
    Current() = service ? service : Boxes();
    return previous;
}

void ShowNotAvailable(const QString& what) {
    Messages().Show(what + QStringLiteral(" is not available in this version yet."));
}
