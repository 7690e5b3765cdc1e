#include "USessionRegistration.h"

#include "UFolderChoiceOptions.h"
#include "URttiUtil.h"
#include "UTableDestOptions.h"
#include "UTxtSourceOptions.h"

void RegisterSessionClasses() {
    TRttiUtil::RegisterClass<TFolderChoiceOptions>();
    TRttiUtil::RegisterClass<TTxtSourceOptions>();
    TRttiUtil::RegisterClass<TTableDestOptions>();
}
