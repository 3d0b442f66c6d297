// Item kinds: the ItemCategory codes, the ItemRow record and item_table, the 216 kinds of item
// the game knows (row index = kind). What a run learns about a kind (identified, named, its
// shuffled unidentified name) is kept apart, in data/run_knowledge.h.
#pragma once

#include <cstdint>

#include "core/task.h"
#include "data/ability_table.h"

enum ItemCategory : int32_t {
  CAT_STAFF = 0,
  CAT_RING = 1,
  CAT_WEAPON = 2,
  CAT_SHIELD = 3,
  CAT_MAGIC_STONE = 4,
  CAT_GRASS = 5,
  CAT_SCROLL = 6,
  CAT_ARROW = 7,
  CAT_MEAT = 8,
  CAT_MANA = 9,
  CAT_BREAD = 10,
  CAT_COIN = 11,
  CAT_ORB = 12,
  CAT_SPECIAL = 13,  // stairs, magic circle, torch and the empty rows
};

enum {
  ITEM_KIND_COUNT = 216,
  ITEM_LISTED_COUNT = 173,  // kinds with a page in the item database
  ITEM_ACTION_COUNT = 18,   // item actions, numbered as in the action list
};

// Item actions the rules name, by their number in the action list.
enum ItemAction {
  ACTION_PICK_UP = 0,
  ITEM_ACTION_SHOOT = 3,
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

// read_target of a scroll: read at once, or the reader picks an item first.
enum { READ_NO_TARGET = 0, READ_PICK_ITEM = 1, READ_NOT_A_SCROLL = 3 };

struct AbilityPair {
  int32_t id;  // AbilityId, ABIL_NONE = empty
  int32_t value;
};

struct ItemRow {
  int32_t id;        // the kind, equal to the row index
  int32_t category;  // ItemCategory
  int32_t price;     // base price in gold
  int32_t base_main; // weapon attack or shield defence before bonuses
  int32_t base_sub;  // weapon hit or shield evasion before bonuses
  int32_t reserved;  // always 0
  int32_t read_target;      // scrolls 0 or 1, every other row 3
  uint8_t listed;           // has a page in the item database
  AbilityPair pairs[3];     // given when merged into a weapon, a shield, a ring
  char initial_unidentified_name[64];  // before the run starts shuffle it (item_knowledge)
  char kind_name[64];
  char description[256];
  uint8_t permissions[ITEM_ACTION_COUNT];  // byte n = 1: item action n allowed
  const TaskType* use_effect;    // used, drunk, eaten, shot, or hitting after a throw
  const TaskType* staff_action;  // a staff's swing
  const TaskType* read_effect;   // a scroll's effect
  const TaskType* read_action;   // the action carrying a scroll's effect, or none
};

extern const ItemRow item_table[ITEM_KIND_COUNT];

// The kind of the index-th kind with a database page (0..172), in table order; -1 past the end.
int item_kind_by_index(int index);
