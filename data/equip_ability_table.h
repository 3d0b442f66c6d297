// equip_ability_table: for each equipment kind 120..140 and each ability id 0..217, how likely
// new equipment of that kind carries the ability (weight) and the ten values it may roll.
// Look-up: equip_ability_table[kind - EQUIP_KIND_FIRST][id].
#pragma once

#include <cstdint>

enum {
  EQUIP_KIND_FIRST = 120,
  EQUIP_KIND_COUNT = 21,     // kinds 120..140: weapons, shields, the ring
  EQUIP_ABILITY_IDS = 218,   // ability ids 0..217
  EQUIP_VALUE_COUNT = 10,
};

struct EquipAbilityEntry {
  int32_t id;  // equal to the entry's index
  int32_t weight;
  int32_t values[EQUIP_VALUE_COUNT];
};

static_assert(sizeof(EquipAbilityEntry) == 48);

extern const EquipAbilityEntry (&equip_ability_table)[EQUIP_KIND_COUNT][EQUIP_ABILITY_IDS];
