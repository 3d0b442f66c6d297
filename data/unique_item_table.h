// The named (unique) equipment: UniqueItemRow and unique_item_table. 256 slots, rows 0..99 used,
// the rest zero. A unique item copies its row's ten ability slots and shows "★" and its name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/item_table.h"

enum {
  UNIQUE_ITEM_SLOTS = 256,
  UNIQUE_ITEM_COUNT = 100,  // rows in use
  UNIQUE_ITEM_PAIRS = 10,
  UNIQUE_NAMELESS_SWORD = 33,   // 無名剣: merged abilities count three times
  UNIQUE_NAMELESS_SHIELD = 66,  // 無名盾: the same for shields
};

struct UniqueItemRow {
  char name[64];
  int32_t base_kind;  // the item_table kind it is made from
  char description[256];
  AbilityPair pairs[UNIQUE_ITEM_PAIRS];  // its ability slots, 218 = empty
};

static_assert(offsetof(UniqueItemRow, base_kind) == 64);
static_assert(offsetof(UniqueItemRow, description) == 68);
static_assert(offsetof(UniqueItemRow, pairs) == 324);
static_assert(sizeof(UniqueItemRow) == 404);

extern const UniqueItemRow unique_item_table[UNIQUE_ITEM_SLOTS];
