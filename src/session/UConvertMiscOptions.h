#pragma once

#include <QString>

#include "base/UDataConvertModel.h"

// Errors tolerated per item and the log file of an interactive run.
class TConvertMiscOptions : public TDataConvertModel {
public:
    static constexpr int DefaultErrorsToAllow = 50;

    int ErrorsToAllow = DefaultErrorsToAllow;  // 0 or less: no limit
    QString LogFile;

    // Keys "ErrorsToAllow" (50 when absent), "LogFile".
    void SaveToIni(const QString& fileName, const QString& section) override;
    void LoadFromIni(const QString& fileName, const QString& section) override;
    bool SameAs(const TDataConvertModel* other) const override;
};
