// The item actions the action list offers: their names and handlers, with the command tasks some
// of them start (equip, use, read, name, details; declared in core/task_types.h). A handler is
// called with the controller that showed the list (paused while the command runs), the object
// and the list that holds it (inventory or floor_objects), and ends the command by sending the
// controller REPLY_NO_TURN, REPLY_TURN_SPENT or (the details page) REPLY_BACK.
#pragma once

#include "core/task.h"
#include "data/item_table.h"

struct FloorObject;

using ItemActionHandler = void (*)(Task* controller, FloorObject* object, PtrList* list);

struct ItemActionRow {
  char name[32];
  ItemActionHandler handler;
};

extern const ItemActionRow item_action_table[ITEM_ACTION_COUNT];

// The running number of the price names given to items of the category in the price's band of
// 100 gold (grass, scrolls and everything else are counted apart); 1, uncounted, past 12,700.
int price_name_counter(int category, int price);
