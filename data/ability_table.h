// ability_table: the label, help text and item-name prefix of every AbilityId (the ids
// themselves are listed in data/ability_ids.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/ability_ids.h"

enum {
  ABILITY_IDS = 218,       // defined ids 0..217
  ABILITY_TABLE_ROWS = 219,  // plus the blank row of ABIL_NONE
};

// One row of ability_table. The label and the description hold at most one printf
// conversion for the ability's value: "%d", or "%.1f" for the ids whose value is shown
// in tenths (ability_shown_in_tenths).
struct AbilityRow {
  int32_t id;
  char label[256];
  char description[256];
  char prefix[64];  // what an item carrying this ability puts before its kind's name
};

static_assert(sizeof(AbilityRow) == 580);
static_assert(offsetof(AbilityRow, label) == 4);
static_assert(offsetof(AbilityRow, description) == 260);
static_assert(offsetof(AbilityRow, prefix) == 516);

extern const AbilityRow ability_table[ABILITY_TABLE_ROWS];

// These ids store tenths: their texts print value × 0.1 with "%.1f".
inline bool ability_shown_in_tenths(int32_t id) {
  return id == ABIL_MANA_DROP_TENTHS || id == ABIL_HP_REGEN_UP || id == ABIL_FULLNESS_ON_DAMAGE;
}
