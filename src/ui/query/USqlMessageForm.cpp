/*
 * Builds the "Sql Message" dialog: a wrapping, mouse-selectable plain-text label above an SQL
 * editor in its viewer style, and one Close button that rejects the dialog. SetSql and Sql pass
 * text to and from the editor, and Message reads the label back. SetMessage also records whether
 * the text is an error and colours the label to match.
 */
#include "ui/query/USqlMessageForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/UCodeEditor.h"

TSqlMessageForm::TSqlMessageForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SqlMessageForm"));
    setWindowTitle(QStringLiteral("Sql Message"));
    auto* main = new QVBoxLayout(this);
    FMessage = new QLabel(this);
    FMessage->setObjectName(QStringLiteral("lblMessage"));
    FMessage->setTextFormat(Qt::PlainText);
    FMessage->setWordWrap(true);
    FMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    main->addWidget(FMessage);
    FSql = new TCodeEditor(this, THighlight::Sql);
    FSql->setObjectName(QStringLiteral("edtSql"));
    FSql->SetViewerStyle();
    FSql->setAccessibleName(QStringLiteral("SQL"));
    // Stretch factor 1: the editor takes all the height the label and the buttons leave.
    main->addWidget(FSql, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setText(QStringLiteral("Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    main->addWidget(buttons);
    // About 90 average characters wide and 24 lines high, so the size follows the dialog's font.
    const int ch = fontMetrics().averageCharWidth();
    resize(ch * 90, fontMetrics().height() * 24);
}

void TSqlMessageForm::SetSql(const QString& sql) {
    FSql->setText(sql);
}

QString TSqlMessageForm::Sql() const {
    return FSql->text();
}

void TSqlMessageForm::SetMessage(const QString& message, bool error) {
    FError = error;
    FMessage->setText(message);
    QPalette palette = FMessage->palette();
    // An error shows in dark red. Otherwise the default palette's text colour is set again, so a
    // form reused after an error does not stay red.
    palette.setColor(QPalette::WindowText,
                     error ? QColor(0xc0, 0, 0) : QPalette().color(QPalette::WindowText));
    FMessage->setPalette(palette);
}

QString TSqlMessageForm::Message() const {
    return FMessage->text();
}
