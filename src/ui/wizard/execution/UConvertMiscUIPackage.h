#pragma once

#include "ui/wizard/frame/UPartUIPackage.h"

class QSpinBox;
class TFileNameEdit;

// Errors to allow and the log file: "edtErrorsToAllow", "edtLogFile".
class TConvertMiscUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget* page) override;

    QSpinBox* ErrorsToAllow() const { return FErrorsToAllow; }
    TFileNameEdit* LogFile() const { return FLogFile; }

private:
    QSpinBox* FErrorsToAllow = nullptr;
    TFileNameEdit* FLogFile = nullptr;
};
