/*
 * Run only tells the user that running from the wizard is not available.
 */
#include "UConvertSessionExecuteController.h"

#include "UConvertSession.h"
#include "UMessageService.h"

void TConvertSessionExecuteController::Run() {
    ShowNotAvailable(QStringLiteral("Running an import from the wizard"));
}
