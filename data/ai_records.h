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

struct AiRecord {
  AiCallback adjacent;
  AiCallback approach;
  AiCallback fallback;
  int32_t targeting_rule;  // 0..15
  int32_t range;           // AiRange
};

enum {
  AI_RECORD_COUNT = 53,
  // Records the rules pick by number rather than through a monster row.
  AI_RECORD_CHARMED_PLAYER = 0,  // the charmed or revived player
  AI_RECORD_ALLY_KILLER = 1,     // the player with ability 192 beside an ally
  AI_RECORD_BERSERK = 2,
  AI_RECORD_CONFUSED = 4,
  AI_RECORD_EARLY = 8,           // its units go early in unit_list
  AI_RECORD_SMELL = 22,          // drawn by a smelly item
};

// The behaviour callbacks are those of dungeon/monster_behaviours.h, and the table is built
// beside them (dungeon/ai_records.cpp); the monster rows point at its records. A null callback
// plans nothing (records 29..32, 35 and 36 keep none).
extern const AiRecord ai_records[AI_RECORD_COUNT];
