#include "ui/common/UTextViewerForm.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// A modal read-only viewer for one long text, fixed-width and unwrapped, with both scroll bars
// always shown. SetText and Text fill and read the editor directly. Execute is SetText followed by
// exec, so the text can also be set beforehand and shown through a plain exec.
TTextViewerForm::TTextViewerForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TextViewerForm"));
    setWindowTitle(QStringLiteral("Text"));
    auto* main = new QVBoxLayout(this);
    FText = new QPlainTextEdit(this);
    FText->setObjectName(QStringLiteral("memText"));
    FText->setReadOnly(true);
    FText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Both bars stay visible even when the text fits, so the layout does not jump between texts of
    // different sizes.
    FText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    FText->setAccessibleName(QStringLiteral("Text"));
    // Stretch factor 1 gives all extra height to the text, not to the button row.
    main->addWidget(FText, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    main->addWidget(buttons);
    // Sized for about 90 characters by 26 lines of the dialog's font.
    resize(fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 26);
}

void TTextViewerForm::SetText(const QString& text) {
    FText->setPlainText(text);
}

QString TTextViewerForm::Text() const {
    return FText->toPlainText();
}

void TTextViewerForm::Execute(const QString& text) {
    SetText(text);
    exec();
}
