#pragma once

#include <QString>

#include "base/UDataConvertModel.h"

// Which rows of a source are converted: all, or a window of LoadRows rows after
// SkipRows rows when LoadRowsType is "part" (any letter case).
class TConvertRowsSelectOptions : public TDataConvertModel {
public:
    QString LoadRowsType;
    qint64 LoadRows = 0;
    qint64 SkipRows = 0;

    bool IsPart() const { return LoadRowsType.toLower() == QLatin1String("part"); }

    // Keys "LoadRowsType", "LoadRows", "SkipRows".
    void SaveToIni(const QString& fileName, const QString& section) override;
    void LoadFromIni(const QString& fileName, const QString& section) override;
    bool SameAs(const TDataConvertModel* other) const override;
};
