/*
 * Keeps the rows-to-convert page and its options in step. The view wraps the package's combo box,
 * spin boxes and label, and hides the count and skip controls unless the mode reads "part". The
 * controller copies control values into TConvertRowsSelectOptions in SaveControls and back in
 * LoadControls. Both do nothing when the options are of another type.
 */
#include "ui/wizard/execution/UConvertRowsSelectController.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <climits>

#include "session/UConvertRowsSelectOptions.h"
#include "ui/common/UMessageService.h"
#include "ui/wizard/execution/UConvertRowsSelectUIPackage.h"

TConvertRowsSelectView::TConvertRowsSelectView(TConvertRowsSelectUIPackage* package)
    : FMode(package->ConvertRows()),
      FRowCount(package->ConvertRowCount()),
      FSkipRows(package->SkipRows()),
      FSkipLabel(package->SkipRowsLabel()) {
    {
        // The first choice is made before the Watch handlers below are connected, so it raises no
        // FireChange. If "All" is not in the list, findText gives -1, the selection is cleared and
        // ModeChanged hides the part controls.
        TViewEventsOff off(this);
        FMode->setCurrentIndex(FMode->findText(QStringLiteral("All")));
        ModeChanged();
    }
    Watch(FMode, QStringLiteral("Change"), &QComboBox::currentIndexChanged, [this] {
        ModeChanged();
        FireChange(FMode);
    });
    Watch(FRowCount, QStringLiteral("Change"), &QSpinBox::valueChanged,
          [this] { FireChange(FRowCount); });
    Watch(FSkipRows, QStringLiteral("Change"), &QSpinBox::valueChanged,
          [this] { FireChange(FSkipRows); });
}

void TConvertRowsSelectView::ModeChanged() {
    // The comparison ignores case, so "Part", "part" and "PART" all show the count and skip
    // controls.
    const bool part = FMode->currentText().compare(QLatin1String("part"), Qt::CaseInsensitive) == 0;
    FRowCount->setVisible(part);
    FSkipRows->setVisible(part);
    FSkipLabel->setVisible(part);
}

bool TConvertRowsSelectView::ValidateView() {
    const bool part = FMode->currentText().compare(QLatin1String("part"), Qt::CaseInsensitive) == 0;
    // Any mode other than "part" passes regardless of the spin values. For example, "Part" with a
    // count of 0 shows the message and answers false.
    if (!part || FRowCount->value() >= 1) return true;
    Messages().Show(QStringLiteral("Rows to convert must be at least 1."));
    FRowCount->setFocus(Qt::OtherFocusReason);
    return false;
}

TConvertRowsSelectOptions* TConvertRowsSelectController::RowsOptions() const {
    // Null when FOptions is not a rows-select options object; SaveControls and LoadControls then
    // return at once.
    return dynamic_cast<TConvertRowsSelectOptions*>(FOptions);
}

TConvertRowsSelectView* TConvertRowsSelectController::RowsView() const {
    return static_cast<TConvertRowsSelectView*>(View());
}

TDataConvertView* TConvertRowsSelectController::CreateView() {
    return new TConvertRowsSelectView(
        CastPackage<TConvertRowsSelectUIPackage>(FPackage, "TConvertRowsSelectUIPackage"));
}

void TConvertRowsSelectController::SaveControls() {
    TConvertRowsSelectOptions* options = RowsOptions();
    if (!options) return;
    TConvertRowsSelectView* view = RowsView();
    options->LoadRowsType = view->Mode()->currentText();
    // Only text exactly equal to "All" stores 0. Any other mode keeps the spin's count. The skip
    // value below is stored in every mode.
    options->LoadRows =
        options->LoadRowsType == QLatin1String("All") ? 0 : view->RowCount()->value();
    options->SkipRows = view->SkipRows()->value();
}

void TConvertRowsSelectController::LoadControls() {
    TConvertRowsSelectOptions* options = RowsOptions();
    if (!options) return;
    TConvertRowsSelectView* view = RowsView();
    const int index = view->Mode()->findText(options->LoadRowsType);
    // When the stored type is not in the list, the current selection is left as it is.
    if (index >= 0) view->Mode()->setCurrentIndex(index);
    // IsPart() wins over the stored type text and forces "Part" even when another entry was just
    // selected.
    if (options->IsPart())
        view->Mode()->setCurrentIndex(view->Mode()->findText(QStringLiteral("Part")));
    // Called directly because setCurrentIndex emits no change when the index is already current,
    // and the visibility must still follow the mode.
    view->ModeChanged();
    // The qint64 values are clamped into int range before reaching the spin box. For example,
    // 5000000000 becomes 2147483647 and -3 becomes 0.
    view->RowCount()->setValue(int(qBound<qint64>(qint64(0), options->LoadRows, qint64(INT_MAX))));
    view->SkipRows()->setValue(int(qBound<qint64>(qint64(0), options->SkipRows, qint64(INT_MAX))));
}
