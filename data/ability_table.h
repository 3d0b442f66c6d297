// The ability ids and ability_table: the label, help text and item-name prefix of every
// AbilityId. One id space covers abilities, resistances, conditions and buffs; it indexes
// every unit's ability array, the player's ability tables, item ability slots and the
// innate ids of a monster row.
#pragma once

#include <cstddef>
#include <cstdint>

// Named ids. The ranges: 0..18 extra effects of a normal attack, 19..20 regain on attack,
// 21..32 criticals and slayers, 33..49 counter effects, 50..54 regain when struck and
// guards, 55..64 resistances, 65..69 immunities, 70..76 drop boosters, 77..93 equipment
// and stat bonuses, 94..112 field abilities, 113..135 growth, 136..151 attributes and
// speed, 152..176 conditions and buffs, 177..212 equipment specials, 213..217 praise.
enum AbilityId : int32_t {
  ABIL_CURSE_IMMUNE = 66,
  ABIL_LOWERING_IMMUNE = 68,
  ABIL_NO_WARP = 69,  // weight: warps and lifts leave the unit where it is
  ABIL_ITEM_SIGHT = 101,
  ABIL_MONSTER_SIGHT = 102,
  ABIL_TRAP_SIGHT = 103,
  ABIL_SEE_INVISIBLE = 105,
  ABIL_EXPERIENCE_UP = 113,  // percent more experience
  ABIL_REVIVED_HP_UP = 132,  // percent more HP, MP and attack for the monsters one revives
  ABIL_REVIVED_MP_UP = 133,
  ABIL_REVIVED_ATTACK_UP = 134,
  ABIL_FIRE_ATTRIBUTE = 141,
  ABIL_PASS_WALLS = 150,
  ABIL_ATTACKS_ALLIES = 192,
  ABIL_STEALTH = 194,
  ABIL_DOLL = 138,
  ABIL_TWO_MOVES_ONE_ATTACK = 146,
  ABIL_TWO_ACTIONS = 147,
  ABIL_ITEM_SYNTHESIS = 148,
  ABIL_INVISIBLE = 151,
  ABIL_POISON = 152,
  ABIL_SLEEP = 153,
  ABIL_PARALYSIS = 154,
  ABIL_CONFUSION = 155,
  ABIL_BERSERK = 156,
  ABIL_CHARM = 157,
  ABIL_REVIVED = 158,
  ABIL_POWER_RISE = 159,
  ABIL_MAGIC_RISE = 160,
  ABIL_POWER_DOWN = 161,
  ABIL_MAGIC_DOWN = 162,
  ABIL_PHYS_BARRIER = 163,
  ABIL_MAGIC_BARRIER = 164,
  ABIL_LIGHT_WALL = 165,
  ABIL_MP_BARRIER = 166,
  ABIL_STORED_POWER = 167,
  ABIL_MAGIC_COUNTER = 168,
  ABIL_UNDEAD = 169,
  ABIL_CHAIN = 170,
  ABIL_INVINCIBLE = 171,
  ABIL_SKILL_SEAL = 172,
  ABIL_ABILITY_SEAL = 173,
  ABIL_REFLECT = 174,
  ABIL_LIGHT = 175,
  ABIL_REVIVE = 176,
  ABIL_TIME_BOMB = 181,
  ABIL_SEALING_STONE = 182,  // turns until a sealing stone opens
  ABIL_ENCHANT = 197,
  ABIL_REMOTE_BOMBS = 199,       // its bombs go off by remote control (teaches that skill)
  ABIL_REMOTE_CONTROLLED = 200,  // a bomb that goes off by remote control
  ABIL_NONE = 218,  // no ability: empty slots and innate lists
};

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

// Ids 73, 92 and 136 store tenths: their texts print value × 0.1 with "%.1f".
inline bool ability_shown_in_tenths(int32_t id) { return id == 73 || id == 92 || id == 136; }
