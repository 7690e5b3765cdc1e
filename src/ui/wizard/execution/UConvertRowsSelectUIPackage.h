/*
 * Holds the four controls of the rows-to-convert part, found on a page by Bind. Each pointer stays
 * null until Bind has run, and the getters hand out the pointers the rows view is built from.
 */
#pragma once

#include "ui/wizard/frame/UPartUIPackage.h"

class QComboBox;
class QLabel;
class QSpinBox;

// The rows to convert: "cbbConvertRows", "edtConvertRows", "edtSkipRows", "lblSkipRows".
class TConvertRowsSelectUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget* page) override;

    QComboBox* ConvertRows() const { return FConvertRows; }
    QSpinBox* ConvertRowCount() const { return FConvertRowCount; }
    QSpinBox* SkipRows() const { return FSkipRows; }
    QLabel* SkipRowsLabel() const { return FSkipRowsLabel; }

private:
    QComboBox* FConvertRows = nullptr;
    QSpinBox* FConvertRowCount = nullptr;
    QSpinBox* FSkipRows = nullptr;
    QLabel* FSkipRowsLabel = nullptr;
};
