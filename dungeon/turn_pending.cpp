// Stand-ins for rules whose modules are not built yet (see turn_pending.h). Each goes when its
// real counterpart lands.
#include "dungeon/turn_pending.h"

#include "core/random.h"
#include "dungeon/turn_phases.h"
#include "dungeon/units.h"

Task* action_start(Task* parent, Unit*, const TaskType*, const TaskType*) {
  return reply_task_start(parent, REPLY_TURN_SPENT);
}
Task* effect_apply(Task* parent, const TaskType*, Unit*, Unit*, FloorObject*, int done_code, int, int) {
  task_send(nullptr, parent, done_code, nullptr, 0);
  return nullptr;
}
