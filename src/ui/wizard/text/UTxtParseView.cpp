/*
 * Drives the parse controls of a text source page and a TTxtReadParser. SetFileName resets the
 * controls and the parser, runs detection, and reads the preview in the chosen encoding.
 * RefreshDetection sends ControlParams to the parser's Update and writes its findings back into
 * the controls. Every watched control change goes through OptionChanged, which reruns detection
 * and fires a change only when detection finished. Writes made by code are wrapped in
 * TViewEventsOff, so they do not re-enter OptionChanged.
 */
#include "ui/wizard/text/UTxtParseView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QToolButton>

#include "text/UTxtFileLineCounter.h"
#include "ui/common/UErrorReport.h"
#include "ui/common/UMessageService.h"
#include "ui/wizard/text/UTxtParseUIPackage.h"

TTxtParseView::TTxtParseView(TTxtParseUIPackage* package)
    : FFileData(package->FileData()),
      FDelimiter(package->Delimiter()),
      FQuote(package->Quote()),
      FEncoding(package->Encoding()),
      FStartRow(package->StartRow()),
      FHeader(package->Header()),
      FMultiLine(package->MultiLine()),
      FFieldCountLabel(package->FieldCountLabel()),
      FFieldCount(package->FieldCount()),
      FDelimiterCustom(package->DelimiterCustom()),
      FQuoteCustom(package->QuoteCustom()),
      FDelimiterText(package->Delimiter()->currentText()) {
    // A new encoding decodes the lines differently, so the preview is reread before detection
    // runs.
    Watch(FEncoding, QStringLiteral("Change"), &QComboBox::currentIndexChanged, [this] {
        Guarded([&] {
            ReloadPreview();
            OptionChanged(FEncoding);
        });
    });
    Watch(FStartRow, QStringLiteral("Change"), &QSpinBox::valueChanged, [this] {
        ShowStartRow();
        OptionChanged(FStartRow);
    });
    Watch(FHeader, QStringLiteral("Click"), &QCheckBox::toggled,
          [this] { OptionChanged(FHeader); });
    Watch(FMultiLine, QStringLiteral("Click"), &QCheckBox::toggled,
          [this] { OptionChanged(FMultiLine); });
    Watch(FDelimiter, QStringLiteral("Change"), &QComboBox::currentTextChanged, [this] {
        // A text that is no delimiter yet (typing "TAB") waits for the rest.
        if (DelimiterValid()) OptionChanged(FDelimiter);
    });
    Watch(FQuote, QStringLiteral("Change"), &QComboBox::currentTextChanged,
          [this] { OptionChanged(FQuote); });
    Watch(FFieldCount, QStringLiteral("Change"), &QSpinBox::valueChanged,
          [this] { OptionChanged(FFieldCount); });
    Watch(FDelimiterCustom, QStringLiteral("Click"), &QToolButton::clicked,
          [this] { CustomDelimiter(); });
    Watch(FQuoteCustom, QStringLiteral("Click"), &QToolButton::clicked, [this] { CustomQuote(); });
    // A delimiter typed in another letter case is shown as the list writes it ("TAB").
    if (QLineEdit* edit = FDelimiter->lineEdit())
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            // Text that does not parse is left as typed, for ValidateView to refuse.
            char16_t delimiter = 0;
            if (!TTxtParseOptions::ParseDelimiterText(FDelimiter->currentText(), &delimiter))
                return;
            const QString text = TTxtParseOptions::DelimiterToText(delimiter);
            // Events are off so that rewriting the text does not run OptionChanged a second time;
            // the typed text was already handled.
            if (text != FDelimiter->currentText()) {
                TViewEventsOff off(this);
                FDelimiter->setEditText(text);
            }
        });
}

QString TTxtParseView::InvalidDelimiterMessage(const QString& text) {
    return QStringLiteral("The delimiter \"") + text +
           QStringLiteral("\" is not valid: enter one character, TAB or WHITESPACE.");
}

void TTxtParseView::ResetControls() {
    // Events are off so the reset does not trigger detection once per control. The quote needs
    // both the index and the edit text, because an editable combo can show a custom text.
    TViewEventsOff off(this);
    FEncoding->setCurrentIndex(0);
    FStartRow->setValue(1);
    FHeader->setChecked(false);
    FMultiLine->setChecked(false);
    FDelimiter->setEditText(FDelimiterText);
    FQuote->setCurrentIndex(0);
    FQuote->setEditText(FQuote->itemText(0));
    FFieldCount->setValue(0);
    FFieldCount->setEnabled(false);
}

void TTxtParseView::SetFileName(const QString& name) {
    ResetControls();
    FFileName.clear();
    // Detection starts afresh: the reset controls are no choice of the user's.
    FParser = TTxtReadParser();
    // For a missing file FFileName stays empty, so OptionChanged and AdoptControls do nothing
    // until a real file is set.
    if (name.isEmpty() || !QFileInfo(name).isFile()) {
        ReloadPreview();
        return;
    }
    FFileName = name;
    // Detection runs with the reset controls and the new file name; the preview is read afterwards
    // in the encoding that results.
    RefreshDetection();
    ReloadPreview();
}

void TTxtParseView::ReloadPreview() {
    // Events are off because setMaximum may clamp the start row, and its valueChanged would
    // otherwise run detection.
    TViewEventsOff off(this);
    FFileData->clear();
    QStringList lines;
    if (!FFileName.isEmpty() && QFileInfo(FFileName).isFile()) {
        ReadFirstLines(FFileName, PreviewLineCount, lines, FEncoding->currentText(),
                       PreviewLineChars + 1);
        for (QString& line : lines)
            if (line.size() > PreviewLineChars) {
                line.truncate(PreviewLineChars);
                line += QStringLiteral(" \u2026");
            }
        FFileData->setPlainText(lines.join(u'\n'));
    }
    // An empty file still starts at row 1.
    FStartRow->setMaximum(qMax<int>(1, int(lines.size())));
    ShowStartRow();
}

void TTxtParseView::ShowStartRow() {
    // Blocks are zero-based, so start row 5 is block 4. A row beyond the preview falls back to the
    // first block.
    const int line = FStartRow->value() - 1;
    QTextBlock block = FFileData->document()->findBlockByNumber(line);
    if (!block.isValid()) block = FFileData->document()->firstBlock();
    QTextCursor cursor(block);
    // The whole start line is selected.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    FFileData->setTextCursor(cursor);
    // The start line stays marked when the preview has no focus.
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(block);
    // A lighter tint of the highlight colour keeps the mark distinct from a real selection.
    mark.format.setBackground(FFileData->palette().color(QPalette::Highlight).lighter(170));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    // An empty preview gets no mark.
    FFileData->setExtraSelections(FFileData->document()->isEmpty()
                                      ? QList<QTextEdit::ExtraSelection>()
                                      : QList<QTextEdit::ExtraSelection>{mark});
    // The line at the top of the view, the view at its left end.
    FFileData->verticalScrollBar()->setValue(block.isValid() ? block.firstLineNumber() : 0);
    FFileData->horizontalScrollBar()->setValue(0);
}

bool TTxtParseView::DelimiterValid() const {
    // A null output only tests whether the text parses.
    return TTxtParseOptions::ParseDelimiterText(FDelimiter->currentText(), nullptr);
}

TTxtParseParams TTxtParseView::ControlParams() const {
    TTxtParseParams params;
    params.FileName = FFileName;
    params.EncodingName = FEncoding->currentText();
    params.StartRow = FStartRow->value();
    params.MultiLine = FMultiLine->isChecked();
    params.HasHeader = FHeader->isChecked();
    // An invalid delimiter text falls back to the parser's current delimiter, so detection keeps
    // working with the last good one.
    if (!TTxtParseOptions::ParseDelimiterText(FDelimiter->currentText(), &params.Delimiter))
        params.Delimiter = FParser.Delimiter;
    params.QuoteChar = TTxtParseOptions::TextToQuote(FQuote->currentText());
    params.ColumnCount = FFieldCount->value();
    return params;
}

void TTxtParseView::RefreshDetection() {
    // The parameters are read before any control is rewritten. A detected column count of 0 leaves
    // the spin box as it is.
    FParser.Update(ControlParams());
    TViewEventsOff off(this);
    FHeader->setChecked(FParser.DetectedHeader);
    SetDelimiterText(TTxtParseOptions::DelimiterToText(FParser.DetectedDelimiter));
    SetQuoteText(TTxtParseOptions::QuoteToText(FParser.DetectedQuote));
    if (FParser.DetectedColumnCount > 0) FFieldCount->setValue(FParser.DetectedColumnCount);
}

void TTxtParseView::AdoptControls() {
    // Without a file there is nothing to adopt, and the parser stays fresh.
    if (FFileName.isEmpty()) return;
    FParser.Adopt(ControlParams());
}

void TTxtParseView::SetDelimiterText(const QString& text) {
    TViewEventsOff off(this);
    // Selecting a matching item first keeps the index in step; setEditText then shows the exact
    // text, even one that is not listed.
    const int index = FDelimiter->findText(text);
    if (index >= 0) FDelimiter->setCurrentIndex(index);
    FDelimiter->setEditText(text);
}

void TTxtParseView::SetQuoteText(const QString& text) {
    TViewEventsOff off(this);
    const int index = FQuote->findText(text);
    if (index >= 0) FQuote->setCurrentIndex(index);
    FQuote->setEditText(text);
}

void TTxtParseView::OptionChanged(QObject* sender) {
    if (FFileName.isEmpty()) return;
    // The column count is editable only while multi-line is checked.
    FFieldCount->setEnabled(FMultiLine->isChecked());
    bool detected = false;
    // `detected` is set only when the lambda reaches its end, so a detection that Guarded stops
    // raises no change.
    Guarded([&] {
        RefreshDetection();
        detected = true;
    });
    if (detected) FireChange(sender);
}

// Example: the text ";" that is not yet listed is appended as the last item and selected; the text
// "|" is only selected.
void TTxtParseView::SelectOrAdd(QComboBox* combo, const QString& text) {
    int index = combo->findText(text);
    if (index < 0) {
        combo->addItem(text);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
    combo->setEditText(text);
}

void TTxtParseView::CustomDelimiter() {
    QString text;
    if (!Messages().AskText(QStringLiteral("Custom Delimiter"), QStringLiteral("Delimiter"), text))
        return;
    char16_t delimiter = 0;
    // A rejected text leaves the combo unchanged; the message names the text and the combo gets
    // the focus.
    if (!TTxtParseOptions::ParseDelimiterText(text, &delimiter)) {
        Messages().Show(InvalidDelimiterMessage(text));
        FDelimiter->setFocus(Qt::OtherFocusReason);
        return;
    }
    {
        // Events are off while the item is added, so exactly one OptionChanged follows.
        TViewEventsOff off(this);
        SelectOrAdd(FDelimiter, TTxtParseOptions::DelimiterToText(delimiter));
    }
    OptionChanged(FDelimiter);
}

void TTxtParseView::CustomQuote() {
    QString text;
    if (!Messages().AskText(QStringLiteral("Custom Quote Char"), QStringLiteral("Quote Char"),
                            text))
        return;
    // Exactly one character is accepted; both an empty text and "ab" are refused.
    if (text.size() != 1) {
        Messages().Show(QStringLiteral("The quote char \"") + text +
                        QStringLiteral("\" is not valid: enter one character."));
        FQuote->setFocus(Qt::OtherFocusReason);
        return;
    }
    {
        TViewEventsOff off(this);
        SelectOrAdd(FQuote, text);
    }
    OptionChanged(FQuote);
}

bool TTxtParseView::ValidateView() {
    // Only the delimiter is checked here; the quote's edit is limited to one character by the
    // dialog.
    if (DelimiterValid()) return true;
    Messages().Show(InvalidDelimiterMessage(FDelimiter->currentText()));
    FDelimiter->setFocus(Qt::OtherFocusReason);
    return false;
}
