/*
 * Counts items through the source set; the many-into-one map also selects each item and tells the
 * shared destination where that item stands.
 */
#include "session/UItemMapOptions.h"

#include "session/UDestOptions.h"
#include "session/UDestSetOptions.h"
#include "session/USourceSetOptions.h"

int TItemMapOptions::GetItemCount() const {
    return FSourceSet ? FSourceSet->GetItemCount() : 0;
}

void TNTo1ItemMapOptions::ConfigOne(int index) {
    if (FSourceSet) FSourceSet->SelectItem(index);
    if (TDestOptions* dest = FDestSet ? FDestSet->GetDestOptions() : nullptr) {
        dest->IsShared = true;
        dest->IsFirstItem = index == 0;
        // With 3 items, only index 2 gives 2 + 1 == 3, so only that call sets IsLastItem.
        dest->IsLastItem = index + 1 == GetItemCount();
    }
}
