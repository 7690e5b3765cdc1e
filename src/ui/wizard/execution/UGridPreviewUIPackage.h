#pragma once

#include "ui/wizard/frame/UPartUIPackage.h"

class QTableWidget;

// The preview grid of the summary page: "grdPreview".
class TGridPreviewUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget* page) override;
    QTableWidget* Grid() const { return FGrid; }

private:
    QTableWidget* FGrid = nullptr;
};
