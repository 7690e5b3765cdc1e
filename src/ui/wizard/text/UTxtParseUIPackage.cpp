/*
 * Finds the eleven parse controls on the page by the object names the dialog gives them, all of
 * them required. This includes the encoding and start row, which sit in the file row.
 */
#include "ui/wizard/text/UTxtParseUIPackage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>

void TTxtParseUIPackage::Bind(QWidget* page) {
    TPartUIPackage::Bind(page);
    FFileData = Required<QPlainTextEdit>(page, QStringLiteral("edtFileData"));
    FDelimiter = Required<QComboBox>(page, QStringLiteral("cbbDelimiter"));
    FQuote = Required<QComboBox>(page, QStringLiteral("cbbQuote"));
    FEncoding = Required<QComboBox>(page, QStringLiteral("cbbEncoding"));
    FStartRow = Required<QSpinBox>(page, QStringLiteral("edtStartRow"));
    FHeader = Required<QCheckBox>(page, QStringLiteral("chkHeader"));
    FMultiLine = Required<QCheckBox>(page, QStringLiteral("chkMultiLine"));
    FFieldCountLabel = Required<QLabel>(page, QStringLiteral("lblFieldCount"));
    FFieldCount = Required<QSpinBox>(page, QStringLiteral("edtFieldCount"));
    FDelimiterCustom = Required<QToolButton>(page, QStringLiteral("btnDelimiterCustom"));
    FQuoteCustom = Required<QToolButton>(page, QStringLiteral("btnQuoteCustom"));
}

// Each null check lets this run before Bind. The hidden controls stay bound, and the view still
// reads them: multi-line stays unchecked after a reset and the column count stays 0.
void TTxtParseUIPackage::HideMultiLine() {
    if (FMultiLine) FMultiLine->hide();
    if (FFieldCountLabel) FFieldCountLabel->hide();
    if (FFieldCount) FFieldCount->hide();
}
