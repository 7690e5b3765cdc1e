/*
 * Declares the package that hands the parse controls of a text source page to TTxtParseView. Every
 * accessor returns null until Bind has run. The widgets belong to the page's widget tree, not to
 * the package.
 */
#pragma once

#include "ui/wizard/frame/UPartUIPackage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class QSpinBox;

// The parse controls of a text source page.
class TTxtParseUIPackage : public TPartUIPackage {
public:
    // All eleven controls are looked up with Required; unlike the file-choice package, this one
    // has no read-only mode.
    void Bind(QWidget* page) override;
    // For sources whose records never span lines: no multi-line box, no column count.
    void HideMultiLine();

    QPlainTextEdit* FileData() const { return FFileData; }
    QComboBox* Delimiter() const { return FDelimiter; }
    QComboBox* Quote() const { return FQuote; }
    QComboBox* Encoding() const { return FEncoding; }
    QSpinBox* StartRow() const { return FStartRow; }
    QCheckBox* Header() const { return FHeader; }
    QCheckBox* MultiLine() const { return FMultiLine; }
    QLabel* FieldCountLabel() const { return FFieldCountLabel; }
    QSpinBox* FieldCount() const { return FFieldCount; }
    QToolButton* DelimiterCustom() const { return FDelimiterCustom; }
    QToolButton* QuoteCustom() const { return FQuoteCustom; }

private:
    // These are non-owning pointers to widgets parented to the page.
    QPlainTextEdit* FFileData = nullptr;
    QComboBox* FDelimiter = nullptr;
    QComboBox* FQuote = nullptr;
    QComboBox* FEncoding = nullptr;
    QSpinBox* FStartRow = nullptr;
    QCheckBox* FHeader = nullptr;
    QCheckBox* FMultiLine = nullptr;
    QLabel* FFieldCountLabel = nullptr;
    QSpinBox* FFieldCount = nullptr;
    QToolButton* FDelimiterCustom = nullptr;
    QToolButton* FQuoteCustom = nullptr;
};
