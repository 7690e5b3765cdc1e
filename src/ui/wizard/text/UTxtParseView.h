#pragma once

#include <QString>

#include "text/UTxtParseOptions.h"
#include "text/UTxtReadParser.h"
#include "ui/wizard/frame/UDataConvertView.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class QSpinBox;
class TTxtParseUIPackage;

// The parse controls of a text source page: the preview of the file's first lines with the
// start row marked, and the settings, which detection proposes whenever the file, the
// encoding, the start row or another setting changes. A setting the user chose stays as
// chosen (the read parser's own rule).
class TTxtParseView : public TDataConvertView {
    Q_OBJECT
public:
    static constexpr int PreviewLineCount = 100;
    // What one preview line shows at most: a file without line breaks must not fill the
    // page with megabytes of text.
    static constexpr int PreviewLineChars = 2000;

    explicit TTxtParseView(TTxtParseUIPackage* package);

    // Encoding "Auto Detect", start row 1, header and multi-line off, the delimiter as the
    // combo was made, the first quote, column count 0.
    void ResetControls();
    // Resets the controls; for an existing file, detects and fills the preview.
    void SetFileName(const QString& name);
    QString FileName() const { return FFileName; }
    void ReloadPreview();
    // The controls into the parser, Update, and its findings back into the controls.
    void RefreshDetection();
    // The loaded settings in the controls become the parser's (no detection overrides them).
    void AdoptControls();
    // Scrolls the preview to the start row's line and marks it.
    void ShowStartRow();

    // The settings as the controls hold them (the delimiter only when its text is valid).
    TTxtParseParams ControlParams() const;
    bool DelimiterValid() const;
    void SetDelimiterText(const QString& text);
    void SetQuoteText(const QString& text);

    // The delimiter must be one character, TAB or WHITESPACE.
    bool ValidateView() override;

    TTxtReadParser& Parser() { return FParser; }
    QComboBox* Encoding() const { return FEncoding; }
    QSpinBox* StartRow() const { return FStartRow; }
    QCheckBox* Header() const { return FHeader; }
    QCheckBox* MultiLine() const { return FMultiLine; }
    QComboBox* Delimiter() const { return FDelimiter; }
    QComboBox* Quote() const { return FQuote; }
    QSpinBox* FieldCount() const { return FFieldCount; }

    static QString InvalidDelimiterMessage(const QString& text);

private:
    void OptionChanged(QObject* sender);
    void CustomDelimiter();
    void CustomQuote();
    // Adds the text to the combo's items when missing and selects it.
    static void SelectOrAdd(QComboBox* combo, const QString& text);

    QPlainTextEdit* FFileData;
    QComboBox* FDelimiter;
    QComboBox* FQuote;
    QComboBox* FEncoding;
    QSpinBox* FStartRow;
    QCheckBox* FHeader;
    QCheckBox* FMultiLine;
    QLabel* FFieldCountLabel;
    QSpinBox* FFieldCount;
    QToolButton* FDelimiterCustom;
    QToolButton* FQuoteCustom;

    QString FFileName;
    QString FDelimiterText;  // the combo's text when the view was made
    TTxtReadParser FParser;
};
