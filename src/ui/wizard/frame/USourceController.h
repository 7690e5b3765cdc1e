#pragma once

#include <QString>

#include "ui/wizard/frame/UDataConvertController.h"

// Base of the controllers of a source kind's page part.
class TSourceController : public TDataConvertController {
public:
    // "SetType1To1" or "SetTypeNTo1" (the item of a folder source).
    virtual void SetSetType(const QString& setType) { FSetType = setType; }
    QString SetType() const { return FSetType; }

protected:
    QString FSetType = QStringLiteral("SetType1To1");
};
