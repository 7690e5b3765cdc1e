/*
 * Returns the one process-wide instance that Tell emits Changed on.
 */
#include "ui/common/USchemaChanges.h"

TSchemaChanges* TSchemaChanges::Instance() {
    static TSchemaChanges changes;
    return &changes;
}
