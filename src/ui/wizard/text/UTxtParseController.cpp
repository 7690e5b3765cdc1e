#include "ui/wizard/text/UTxtParseController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <climits>

#include "text/UTxtParseOptions.h"
#include "ui/wizard/text/UTxtParseUIPackage.h"
#include "ui/wizard/text/UTxtParseView.h"

TTxtParseOptions* TTxtParseController::ParseOptions() const {
    return dynamic_cast<TTxtParseOptions*>(FOptions);
}

TTxtParseView* TTxtParseController::ParseView() const {
    return static_cast<TTxtParseView*>(View());
}

TDataConvertView* TTxtParseController::CreateView() {
    return new TTxtParseView(CastPackage<TTxtParseUIPackage>(FPackage, "TTxtParseUIPackage"));
}

void TTxtParseController::SaveControls() {
    TTxtParseOptions* options = ParseOptions();
    if (!options) return;
    TTxtParseView* view = ParseView();
    options->FileName = view->FileName();
    options->EncodingName = view->Encoding()->currentText();
    options->StartRow = view->StartRow()->value();
    options->HasHeader = view->Header()->isChecked();
    options->MultiLine = view->MultiLine()->isChecked();
    // A delimiter text that is none (validation refuses it) leaves the last good one.
    TTxtParseOptions::ParseDelimiterText(view->Delimiter()->currentText(), &options->Delimiter);
    options->QuoteChar = TTxtParseOptions::TextToQuote(view->Quote()->currentText());
    options->ColumnCount = view->FieldCount()->value();
}

// Load:
// 1. The file: the controls are reset and the settings detected.
// 2. Encoding and start row as saved; the preview follows them.
// 3. The other settings as saved (the column count when there is one).
// 4. The parser takes these as the user's, so that detection does not undo them.
void TTxtParseController::LoadControls() {
    TTxtParseOptions* options = ParseOptions();
    if (!options) return;
    TTxtParseView* view = ParseView();
    // 1.
    view->SetFileName(options->FileName);
    // 2.
    const int encoding = view->Encoding()->findText(options->EncodingName);
    if (encoding >= 0 && encoding != view->Encoding()->currentIndex()) {
        view->Encoding()->setCurrentIndex(encoding);
        view->ReloadPreview();
    }
    // A start row beyond the preview's lines stays as saved.
    const int startRow = int(qBound<qint64>(qint64(1), options->StartRow, qint64(INT_MAX)));
    if (startRow > view->StartRow()->maximum()) view->StartRow()->setMaximum(startRow);
    view->StartRow()->setValue(startRow);
    view->ShowStartRow();
    // 3.
    view->Header()->setChecked(options->HasHeader);
    view->MultiLine()->setChecked(options->MultiLine);
    view->FieldCount()->setEnabled(options->MultiLine);
    view->SetDelimiterText(TTxtParseOptions::DelimiterToText(options->Delimiter));
    view->SetQuoteText(TTxtParseOptions::QuoteToText(options->QuoteChar));
    if (options->ColumnCount > 0) view->FieldCount()->setValue(options->ColumnCount);
    // 4.
    view->AdoptControls();
}

void TTxtParseController::SetFileName(const QString& name) {
    ParseView()->SetFileName(name);
    SaveControls();
    NotifyChange();
}
