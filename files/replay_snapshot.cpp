// Placeholder until the units and items exist: no snapshot is recorded, none can be restored.
#include "files/replay.h"

void replay_snapshot_save() {}
int replay_snapshot_load(int32_t) { return -1; }
