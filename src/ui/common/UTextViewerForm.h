#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

// "Text": a long value of a result (a memo, or bytes as hexadecimal digits), read-only,
// with both scroll bars.
class TTextViewerForm : public QDialog {
    Q_OBJECT
public:
    explicit TTextViewerForm(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const;
    // Modal.
    void Execute(const QString& text);

private:
    QPlainTextEdit* FText;
};
