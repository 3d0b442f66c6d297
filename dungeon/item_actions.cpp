#include "dungeon/item_actions.h"

#include "core/task.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/floor_entry.h"
#include "dungeon/turn.h"

namespace {

// The stairs (and the magic circle) lead down at once; the new floor's entry runs as the next
// turn's event, so taking them spends no turn here.
void take_stairs(Task* controller, FloorObject*, PtrList*) {
  task_send(controller, dungeon_task, OVERLAYS_SHOW, nullptr, 0);
  floor_enter_next(0);
  task_send(nullptr, controller, REPLY_NO_TURN, nullptr, 0);
}

}  // namespace

const ItemActionRow item_action_table[ITEM_ACTION_COUNT] = {
    {"拾う", item_action_unavailable},
    {"飲む", item_action_unavailable},
    {"食べる", item_action_unavailable},
    {"撃つ", item_action_unavailable},
    {"装備", item_action_unavailable},
    {"使う", item_action_unavailable},
    {"外す", item_action_unavailable},
    {"振る", item_action_unavailable},
    {"読む", item_action_unavailable},
    {"セルフ", item_action_unavailable},
    {"置く", item_action_unavailable},
    {"投げる", item_action_unavailable},
    {"名前", item_action_unavailable},
    {"詳細", item_action_details_unavailable},
    {"踏む", item_action_unavailable},
    {"罠解除", item_action_unavailable},
    {"移動", take_stairs},
    {"転職", nullptr},
};
