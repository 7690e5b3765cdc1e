/*
 * A modal dialog that shows the run's in-memory log read-only, in a fixed-width font with no
 * wrapping. Execute reads the log text anew on each call, so a dialog kept and shown again shows
 * the log as it stands at that moment.
 */
#include "ui/common/ULogViewerForm.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "base/UDebugHelper.h"

TLogViewerForm::TLogViewerForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LogViewerForm"));
    setWindowTitle(QStringLiteral("Log"));
    auto* main = new QVBoxLayout(this);
    FLog = new QPlainTextEdit(this);
    FLog->setObjectName(QStringLiteral("memLog"));
    FLog->setReadOnly(true);
    FLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A fixed-width font keeps columns in the log lines aligned, and no-wrap keeps one entry per
    // line.
    FLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    main->addWidget(FLog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    main->addWidget(buttons);
    // Sized for about 110 characters by 30 lines of the dialog's font.
    resize(fontMetrics().averageCharWidth() * 110, fontMetrics().height() * 30);
}

void TLogViewerForm::Execute() {
    FLog->setPlainText(TDebugHelper::GetLogText());
    // Scrolls to the end so the newest entries show first. The text is set before this call, so
    // the maximum already covers it.
    FLog->verticalScrollBar()->setValue(FLog->verticalScrollBar()->maximum());
    exec();
}
