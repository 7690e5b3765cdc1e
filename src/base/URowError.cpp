#include "base/URowError.h"

QString TRowError::StageName(TRowErrorStage stage) {
    switch (stage) {
        case TRowErrorStage::Read:
            return QStringLiteral("read");
        case TRowErrorStage::Convert:
            return QStringLiteral("convert");
        case TRowErrorStage::Write:
            return QStringLiteral("write");
        case TRowErrorStage::None:
            break;
    }
    return QString();
}
