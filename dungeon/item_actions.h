// The item actions the action list offers: their names and handlers. A handler is called with the
// controller that showed the list (paused while the command runs), the object and the list that
// holds it (inventory or floor_objects), and ends the command by sending the controller
// REPLY_NO_TURN, REPLY_TURN_SPENT or (the details page) REPLY_BACK.
#pragma once

#include "core/task.h"
#include "data/item_table.h"

struct FloorObject;

using ItemActionHandler = void (*)(Task* controller, FloorObject* object, PtrList* list);

struct ItemActionRow {
  char name[32];
  ItemActionHandler handler;
};

enum ItemAction {
  ACTION_PICK_UP = 0,
  ACTION_EQUIP = 4,
  ACTION_TAKE_OFF = 6,
  ACTION_SELF = 9,
  ACTION_PUT = 10,
  ACTION_NAME = 12,
  ACTION_DETAILS = 13,
  ACTION_STEP_ON = 14,
  ACTION_DISARM = 15,
  ACTION_STAIRS = 16,
};

extern const ItemActionRow item_action_table[ITEM_ACTION_COUNT];

// Commands not built yet: they close the menu without spending the turn (the details page goes
// back to its list).
void item_action_unavailable(Task* controller, FloorObject* object, PtrList* list);
void item_action_details_unavailable(Task* controller, FloorObject* object, PtrList* list);
