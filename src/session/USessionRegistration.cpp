#include "USessionRegistration.h"

#include "UFolderChoiceOptions.h"
#include "URttiUtil.h"

void RegisterSessionClasses() {
    TRttiUtil::RegisterClass<TFolderChoiceOptions>();
}
