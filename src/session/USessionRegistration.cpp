/*
 * Registers three options classes with the run-time type utility so that other code can create
 * them by class name.
 */
#include "session/USessionRegistration.h"

#include "base/URttiUtil.h"
#include "session/UFolderChoiceOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTxtSourceOptions.h"

void RegisterSessionClasses() {
    TRttiUtil::RegisterClass<TFolderChoiceOptions>();
    TRttiUtil::RegisterClass<TTxtSourceOptions>();
    TRttiUtil::RegisterClass<TTableDestOptions>();
}
