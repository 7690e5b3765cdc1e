#pragma once

#include <QString>

#include "base/UDataConvertModel.h"

// The file picked on the wizard's file page.
class TTxtFileChoiceOptions : public TDataConvertModel {
public:
    QString FileName;

    // Key "SourceFile" ("DataFile" is read when it is empty).
    void SaveToIni(const QString& fileName, const QString& section) override;
    void LoadFromIni(const QString& fileName, const QString& section) override;
    bool SameAs(const TDataConvertModel* other) const override;
};
