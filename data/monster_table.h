// monster_table: the 193 monster kinds. Rows 0..160 are written out; rows 161..192 are copies of
// the 32 uniques, built from them with the table at compile time. What a run changes about a
// row (defeated, skill_sealed, ability_sealed) is kept apart, in data/run_knowledge.h.
#pragma once

#include <cstdint>

#include "data/ai_records.h"

enum {
  MONSTER_ROWS = 193,
  MONSTER_NONE = 193,          // "no row" in links and lists
  MONSTER_STATIC_ROWS = 161,   // rows 0..160 come from the data
  MONSTER_UNIQUE_COUNT = 32,

  // Rows the rules name.
  MONSTER_DOLL = 0,
  MONSTER_SLIME = 1,
  MONSTER_SLIME_ELITE = 3,
  MONSTER_BOMBER = 8,
  MONSTER_EXCELLENT_BOMBER = 9,
  MONSTER_GREAT_BOMBER = 10,
  MONSTER_CARBUNCLE = 34,
  MONSTER_LIGHT_CARBUNCLE = 35,
  MONSTER_STAR_CARBUNCLE = 36,
  MONSTER_CONFUSION_SCORPION = 64,
  MONSTER_SLEEP_SCORPION = 65,
  MONSTER_BEHOLDER = 77,       // 77..79 are the eye monsters
  MONSTER_EVIL_BEHOLDER = 78,
  MONSTER_DEATH_BEHOLDER = 79,
  MONSTER_SOLDIER_ANT = 101,
  MONSTER_CAPTAIN_ANT = 102,
  MONSTER_DARK_STALKER = 116,
  MONSTER_BOMB = 117,
  MONSTER_SEALING_STONE = 118,
  MONSTER_FIRST_UNIQUE = 119,  // 119..150; 151 closes the uniques and is never drawn
  MONSTER_MOTHER_SLIME = 119,
  MONSTER_GRAND_MOTHER_SLIME = 120,
  MONSTER_KRAKEN = 127,
  MONSTER_QUEEN_ANT = 137,
  MONSTER_BEHEADER_PROTOTYPE = 147,
  MONSTER_MIMIC = 148,
  MONSTER_UNIQUE_END = 151,
  MONSTER_SHOPKEEPER = 152,
  MONSTER_SHOP_SISTER = 153,
  MONSTER_FIRE_PILLAR = 154,
  MONSTER_ICE_DRAGON = 155,    // core; 156 and 157 are its limbs
  MONSTER_FIRE_DRAGON = 158,   // core; 159 and 160 are its limbs
  MONSTER_FIRST_COPY = 161,    // 161 + i copies unique 119 + i

  // Drop and meat columns (item kinds).
  MONSTER_DROP_NONE = 216,
  MONSTER_DROP_RANDOM = 217,   // a random kind by the course's weights
  MONSTER_DROP_UNIQUE = 218,   // its unique item
  MONSTER_MEAT_NONE = 216,

  MONSTER_EXTRA_ITEM_LIMIT = 5,  // index of item_limit in extra[]
};

// The row of the copy of a unique row.
constexpr int monster_copy_of(int unique_row) { return MONSTER_FIRST_COPY + (unique_row - MONSTER_FIRST_UNIQUE); }

// The grade column: 0 plain, 1..6 grade icons, or one of these tags.
constexpr int32_t GRADE_UNIQUE = 0x0FFFFFFF;
constexpr int32_t GRADE_BOSS_CORE = 0x0FFFFFFE;
constexpr int32_t GRADE_UNIQUE_COPY = 0x0FFFFFFD;

enum MonsterStat {
  STAT_ATTACK = 0,
  STAT_MAGIC_ATTACK = 1,
  STAT_RANGED_ATTACK = 2,
  STAT_HIT = 3,
  STAT_EVASION = 4,
  STAT_DEFENCE = 5,
  STAT_MAGIC_DEFENCE = 6,
  STAT_RANGED_DEFENCE = 7,
};

struct MonsterRow {
  int32_t id;            // the row's own index
  int32_t picture;       // first anim_table row; a coloured unit uses picture - 1 + colour
  int32_t icon_height;   // where condition icons sit over the sprite (20..42)
  char name[256];
  int32_t extra[9];      // extra[5] is item_limit; the others are read by no rule
  int32_t hp;
  int32_t mp;
  int32_t stats[8];      // MonsterStat order
  int32_t abilities[20]; // innate AbilityIds, 218 = empty; repeats count
  int32_t entry;         // monster database entry, -1 when not listed
  int32_t level_up_row;  // MONSTER_NONE when it cannot grow
  int32_t level_down_row;
  int32_t exp;
  int32_t drop;          // item kind, or MONSTER_DROP_NONE / _RANDOM / _UNIQUE
  int32_t drop_chance;   // percent
  int32_t meat;          // meat item kind it may become, MONSTER_MEAT_NONE
  int32_t grade;
  int32_t special_rate;  // percent chance of planning the special skill
  int32_t normal_skill;  // skill_table ids
  int32_t special_skill;
  const AiRecord* ai_normal;
  const AiRecord* ai_ally;  // while charmed or revived
  char description[256];
};


extern const MonsterRow (&monster_table)[MONSTER_ROWS];

// How far monsters of the row throw, in cells along either axis; 0 for rows that never throw.
int monster_throw_range(int row);

// The first row listed under the monster database entry, or none (entry -1 or unused).
const MonsterRow* monster_by_entry(int entry);

inline int32_t monster_item_limit(const MonsterRow& row) {
  return row.extra[MONSTER_EXTRA_ITEM_LIMIT];
}
