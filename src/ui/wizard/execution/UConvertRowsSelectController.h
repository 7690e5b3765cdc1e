#pragma once

#include "ui/wizard/frame/UDataConvertController.h"
#include "ui/wizard/frame/UDataConvertView.h"

class QComboBox;
class QLabel;
class QSpinBox;
class TConvertRowsSelectOptions;
class TConvertRowsSelectUIPackage;

// The rows to convert: "All", or "Part" with the number of rows and the rows to skip.
class TConvertRowsSelectView : public TDataConvertView {
    Q_OBJECT
public:
    explicit TConvertRowsSelectView(TConvertRowsSelectUIPackage* package);
    // The row count and the skip controls show for "Part" only.
    void ModeChanged();
    // "Part" of no rows would import nothing: "Rows to convert must be at least 1." with
    // the focus on the row count.
    bool ValidateView() override;

    QComboBox* Mode() const { return FMode; }
    QSpinBox* RowCount() const { return FRowCount; }
    QSpinBox* SkipRows() const { return FSkipRows; }

private:
    QComboBox* FMode;
    QSpinBox* FRowCount;
    QSpinBox* FSkipRows;
    QLabel* FSkipLabel;
};

class TConvertRowsSelectController : public TDataConvertController {
public:
    TConvertRowsSelectOptions* RowsOptions() const;
    TConvertRowsSelectView* RowsView() const;

protected:
    void SaveControls() override;
    void LoadControls() override;
    TDataConvertView* CreateView() override;
};
