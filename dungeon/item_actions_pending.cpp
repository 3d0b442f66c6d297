// Stand-ins for the item commands whose handlers are not built yet. Each goes when its real
// handler takes its row of item_action_table.
#include "dungeon/item_actions.h"

#include "core/task.h"
#include "dungeon/turn.h"
#include "dungeon/turn_phases.h"

void item_action_unavailable(Task* controller, FloorObject*, PtrList*) {
  task_send(nullptr, controller, REPLY_NO_TURN, nullptr, 0);
}

void item_action_details_unavailable(Task* controller, FloorObject*, PtrList*) {
  reply_task_start(controller, REPLY_BACK);
}
