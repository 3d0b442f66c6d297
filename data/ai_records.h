// ai_records: the 53 behaviour records of monsters (and of the player while charmed,
// revived or berserk). A record holds the three behaviour callbacks that monster planning
// calls for the slot being planned (target adjacent, target in the same room, otherwise),
// the targeting rule and the range kind of the target search.
#pragma once

#include <cstdint>

struct Unit;

using AiCallback = void (*)(Unit* unit);

enum AiRange : int32_t {
  AI_RANGE_MELEE = 0,
  AI_RANGE_LINE = 1,
  AI_RANGE_ROOM = 2,
  AI_RANGE_ANY = 3,
};

// Whom a record's unit looks for, among the units it sees in its room grown by one (the 3 x 3
// cells in a corridor). "Player side" is the player, its allies and dolls; the monster side is
// everyone else. The support rules drop those that already have what they would be given.
enum TargetingRule : int32_t {
  TARGET_PLAYER_SIDE = 0,
  TARGET_PLAYER_SIDE_BUT_DOLLS = 1,
  TARGET_PLAYER = 2,
  TARGET_MONSTER_SIDE = 3,
  TARGET_ANYONE = 4,
  TARGET_MONSTER_SIDE_OR_PLAYER = 5,      // the visible player when no monster is found
  TARGET_MONSTER_SIDE_NEAR_PLAYER = 6,    // a monster only while it and the player are near
  TARGET_SUPPORT_RISE = 7,                // monsters without the rise of its colour
  TARGET_SUPPORT_HASTE = 8,               // monsters without two actions
  TARGET_SUPPORT_BARRIER = 9,             // monsters without the barrier of its colour
  TARGET_SUPPORT_HEAL = 10,               // monsters below full HP
  TARGET_MONSTER_SIDE_BUT_STALKERS = 11,  // the dark stalkers' own rule
  TARGET_ALLY_HEAL = 12,                  // 12..15: the same support for the player
  TARGET_ALLY_RISE = 13,
  TARGET_ALLY_HASTE = 14,
  TARGET_ALLY_BARRIER = 15,
};

struct AiRecord {
  AiCallback adjacent;
  AiCallback approach;
  AiCallback fallback;
  int32_t targeting_rule;  // TargetingRule
  int32_t range;           // AiRange
};

enum {
  AI_RECORD_COUNT = 53,
  // Records the rules pick by number rather than through a monster row.
  AI_RECORD_CHARMED_PLAYER = 0,  // the charmed or revived player
  AI_RECORD_ALLY_KILLER = 1,     // the player with ABIL_ATTACKS_ALLIES beside an ally
  AI_RECORD_BERSERK = 2,
  AI_RECORD_CONFUSED = 4,
  AI_RECORD_EARLY = 8,           // its units go early in unit_list
  AI_RECORD_SMELL = 22,          // drawn by a smelly item
};

// The behaviour callbacks are those of dungeon/monster_behaviours.h, and the table is built
// beside them (dungeon/ai_records.cpp); the monster rows point at its records. A null callback
// plans nothing (records 29..32, 35 and 36 keep none).
extern const AiRecord ai_records[AI_RECORD_COUNT];
