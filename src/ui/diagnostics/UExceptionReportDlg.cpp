/*
 * Shows one error report at a time and can send it to a report endpoint. ShowReport sets a shared
 * flag, saves a picture of the active window and runs the dialog modally, then shows any answer
 * from the endpoint. The dialog builds the report's form from the ticked boxes and sends it
 * through a background job, which writes FAnswer and reads FCancel from its own thread.
 * SendFinished then updates the state line and the buttons back on the dialog's side. Closing and
 * destruction both stop that job before the dialog's data goes.
 */
#include "ui/diagnostics/UExceptionReportDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/UApp.h"
#include "base/UDebugHelper.h"
#include "base/UException.h"
#include "base/ULogger.h"
#include "ui/common/UBackgroundJob.h"
#include "ui/common/UDesktopOpener.h"
#include "ui/common/UMessageService.h"

namespace {

// A function-local static, shared by every call to ShowReport and Showing; it is false until the
// first report opens.
bool& ShowingFlag() {
    static bool showing = false;
    return showing;
}

// The picture of the window; a click opens the file with the desktop.
class TScreenshotLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Empty when no screenshot was taken, so a click then does nothing.
    QString File;

protected:
    void mousePressEvent(QMouseEvent*) override {
        if (!File.isEmpty()) OpenFileWithDesktop(File);
    }
};

// The endpoint's answer, as text (it is never rendered as a web page).
void ShowAnswer(const QString& answer, QWidget* parent) {
    // Shown modally on the stack; the answer sits in a read-only plain text editor, so any markup
    // in it is shown as it stands.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ReportAnswerForm"));
    dialog.setWindowTitle(QStringLiteral("Web Browser"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QPlainTextEdit(answer, &dialog);
    text->setObjectName(QStringLiteral("memAnswer"));
    text->setReadOnly(true);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // About 90 average characters wide and 20 lines high in the dialog's font.
    dialog.resize(dialog.fontMetrics().averageCharWidth() * 90, dialog.fontMetrics().height() * 20);
    dialog.exec();
}

}  // namespace

bool TExceptionReportDlg::Showing() {
    return ShowingFlag();
}

void TExceptionReportDlg::ShowReport(const QString& message) {
    // One report at a time: an error while it is open (also one of the report's own) is
    // only logged.
    if (ShowingFlag()) {
        // The message is still logged, so an error raised while the report is up is not lost.
        GlobalLog()->Warn(QStringLiteral("Not reported while the exception report is open: ") +
                          message);
        return;
    }
    ShowingFlag() = true;
    // Clears the flag when ShowReport leaves by any path, a return or an exception, so the next
    // error can be reported again.
    struct TDone {
        ~TDone() { ShowingFlag() = false; }
    } done;
    // 1. The picture of the active window, before the report covers it.
    QWidget* active = QApplication::activeWindow();
    bool taken = false;
    if (active) {
        try {
            // taken stays false when there is no active window, when saving fails or when an
            // exception is caught; the dialog then shows no picture and the screenshot box stays
            // off.
            taken = active->grab().toImage().save(TExceptionReport::ScreenshotPath(), "JPG", 70);
        } catch (const std::exception& e) {
            // Only std::exception is caught; the report still opens, without the picture.
            GlobalLog()->Error(QStringLiteral("Screenshot: ") + ExceptionMessage(e));
        }
    }
    // 2.-7. The report, then the endpoint's answer.
    TExceptionReportDlg dialog(message, taken, active);
    // The dialog's parent is the window that was active, which may be null.
    dialog.exec();
    // Answer is cleared on a cancel or a failure, so a blank answer also means nothing was sent
    // successfully.
    if (!dialog.Answer().trimmed().isEmpty()) ShowAnswer(dialog.Answer(), active);
}

TExceptionReportDlg::TExceptionReportDlg(const QString& message, bool withScreenshot,
                                         QWidget* parent)
    : QDialog(parent), FReport(message), FScreenshotTaken(withScreenshot) {
    setObjectName(QStringLiteral("ExceptionReportDlg"));
    setWindowTitle(QStringLiteral("Error Message"));
    // The system information comes from the application object only when one exists; otherwise the
    // fields are collected with an empty string.
    FReport.CollectFields(TApp::HasInstance() ? TApp::Instance()->GetSystemInfo() : QString());
    auto* main = new QVBoxLayout(this);

    // The error: in short, and in full where that differs.
    auto* head = new QHBoxLayout();
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    head->addWidget(icon);
    auto* texts = new QVBoxLayout();
    const QString shortText = TExceptionReport::ShortMessage(message);
    FShortMessage = new QLabel(shortText, this);
    FShortMessage->setObjectName(QStringLiteral("lblMessage"));
    FShortMessage->setWordWrap(true);
    FShortMessage->setToolTip(shortText);
    FShortMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = FShortMessage->font();
    bold.setBold(true);
    FShortMessage->setFont(bold);
    texts->addWidget(FShortMessage);
    // The full text is added only when the short form differs, so a short message appears once.
    if (shortText != message) {
        auto* full = new QLabel(message, this);
        full->setObjectName(QStringLiteral("lblFullMessage"));
        full->setWordWrap(true);
        full->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(full);
    }
    head->addLayout(texts, 1);
    main->addLayout(head);

    // The picture of the window.
    FIncludeScreenshot = new QCheckBox(QStringLiteral("Include &Screenshot"), this);
    FIncludeScreenshot->setObjectName(QStringLiteral("chkScreenshot"));
    main->addWidget(FIncludeScreenshot);
    auto* picture = new TScreenshotLabel(this);
    picture->setObjectName(QStringLiteral("imgScreenshot"));
    picture->setAccessibleName(QStringLiteral("Screenshot of the window; click to open it"));
    picture->setCursor(Qt::PointingHandCursor);
    picture->setFrameShape(QFrame::Box);
    picture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    FScreenshot = picture;
    if (FScreenshotTaken) {
        picture->File = TExceptionReport::ScreenshotPath();
        const QPixmap shot(picture->File);
        // Scaled to fit 480 by 270 with its aspect ratio kept; the file itself is what a click
        // opens and what is sent.
        picture->setPixmap(
            shot.scaled(QSize(480, 270), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // Without a picture the box is unticked and disabled, so the user cannot ask to include a file
    // that does not exist.
    FIncludeScreenshot->setChecked(FScreenshotTaken);
    FIncludeScreenshot->setEnabled(FScreenshotTaken);
    FScreenshot->setVisible(FScreenshotTaken);
    main->addWidget(FScreenshot);
    // Unticking only hides the picture; whether it is sent is read from the box when Send is
    // pressed.
    connect(FIncludeScreenshot, &QCheckBox::toggled, FScreenshot, &QWidget::setVisible);

    // The recent log.
    FIncludeLog = new QCheckBox(QStringLiteral("Include &Log"), this);
    FIncludeLog->setObjectName(QStringLiteral("chkLog"));
    // The log is included by default; toggling the box shows or hides the log view.
    FIncludeLog->setChecked(true);
    main->addWidget(FIncludeLog);
    FLog = new QPlainTextEdit(TDebugHelper::GetLogText(), this);
    FLog->setObjectName(QStringLiteral("memLog"));
    FLog->setAccessibleName(QStringLiteral("Log"));
    FLog->setReadOnly(true);
    FLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    FLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    FLog->setMinimumHeight(fontMetrics().height() * 8);
    main->addWidget(FLog, 1);
    connect(FIncludeLog, &QCheckBox::toggled, FLog, &QWidget::setVisible);

    FSendState = new QLabel(this);
    FSendState->setObjectName(QStringLiteral("lblSendState"));
    main->addWidget(FSendState);

    auto* buttons = new QDialogButtonBox(this);
    FSend = buttons->addButton(QStringLiteral("Send &Report"), QDialogButtonBox::ActionRole);
    FSend->setObjectName(QStringLiteral("btnSend"));
    auto* close = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setDefault(true);
    // With no host set, Send stays disabled and its tooltip names the setting to fill in.
    if (TExceptionReport::Host().isEmpty()) {
        FSend->setEnabled(false);
        FSend->setToolTip(
            QStringLiteral("No report address is set (\"ReportHost\" in section \"General\" of "
                           "config.ini)."));
    }
    FCancelSend = buttons->addButton(QStringLiteral("C&ancel Sending"), QDialogButtonBox::ActionRole);
    FCancelSend->setObjectName(QStringLiteral("btnCancelSend"));
    FCancelSend->setEnabled(false);
    // Shown only while a transfer runs; SendReport shows it and SendFinished hides it again.
    FCancelSend->setVisible(false);
    FJob = new TBackgroundJob(QStringLiteral("Sending the report"), this);
    // Finished arrives on the dialog's side, so SendFinished may change widgets.
    connect(FJob, &TBackgroundJob::Finished, this, &TExceptionReportDlg::SendFinished);
    connect(FSend, &QPushButton::clicked, this, [this] { SendReport(); });
    connect(FCancelSend, &QPushButton::clicked, this, [this] { CancelSend(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    main->addWidget(buttons);
    resize(fontMetrics().averageCharWidth() * 90, sizeHint().height());
}

// Deleting the job in the body runs before the members FAnswer and FCancel are destroyed, which
// the job's functions use; left to QObject's child cleanup, it would go only in the QDialog base
// destructor, after them.
TExceptionReportDlg::~TExceptionReportDlg() {
    // A transfer still going ends before what it writes to goes.
    delete FJob;
    FJob = nullptr;
}

// SendReport:
// 1. The form as ticked; the buttons while it goes: Send off, Cancel on.
// 2. The transfer on the job's thread.
// 3. SendFinished: the outcome in the state line; a failure is told, a cancel is not.
void TExceptionReportDlg::SendReport() {
    // A second click while a transfer runs is ignored.
    if (FJob->IsRunning()) return;
    // 1.
    FSentLog = FIncludeLog->isChecked();
    const QList<TFormPart> parts =
        FReport.FormParts(FIncludeScreenshot->isChecked(), TExceptionReport::ScreenshotPath(),
                          FSentLog, FLog->toPlainText());
    // Reset so that a cancel of an earlier transfer does not end this one at once.
    FCancel = false;
    FSend->setEnabled(false);
    FCancelSend->setVisible(true);
    FCancelSend->setEnabled(true);
    FSendState->setText(QStringLiteral("Sending the report..."));
    // 2.
    FJob->Start([this, parts] { FAnswer = TExceptionReport::Send(parts, &FCancel); },
                [this] { FCancel = true; });
}

bool TExceptionReportDlg::IsSending() const {
    return FJob->IsRunning();
}

void TExceptionReportDlg::CancelSend() {
    FJob->Stop();
}

void TExceptionReportDlg::WaitForSend() {
    FJob->Wait();
}

// The cancel check comes before the failure check, so an error caused by cancelling is not shown
// to the user.
void TExceptionReportDlg::SendFinished() {
    // 3.
    FSend->setEnabled(true);
    FCancelSend->setEnabled(false);
    FCancelSend->setVisible(false);
    QString failure;
    try {
        FJob->RethrowError();
    } catch (const std::exception& e) {
        failure = ExceptionMessage(e);
    }
    if (FCancel) {
        // Cleared so that ShowReport shows no answer from a transfer that did not finish.
        FAnswer.clear();
        FSendState->setText(QStringLiteral("Sending was cancelled; the report was not sent."));
        Q_EMIT SendEnded(false);
        return;
    }
    if (!failure.isEmpty()) {
        FAnswer.clear();
        FSendState->setText(QStringLiteral("The report was not sent."));
        Messages().ShowError(failure, QStringLiteral("Send Report"));
        Q_EMIT SendEnded(false);
        return;
    }
    // A log that was sent is not sent again with the next report.
    if (FSentLog) TDebugHelper::DebugLog()->Clear();
    FSendState->setText(QStringLiteral("The report was sent."));
    Q_EMIT SendEnded(true);
}

// Escape, the Close button and the window's close button all end here; stopping and waiting means
// exec returns only once the worker no longer writes FAnswer.
void TExceptionReportDlg::reject() {
    // Closing while the report goes ends the transfer first.
    if (FJob->IsRunning()) {
        FJob->Stop();
        FJob->Wait();
    }
    QDialog::reject();
}
