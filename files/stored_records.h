// Byte images of the run's records as the mid-game save and the replay snapshots store them: the
// player (its Unit, its PlayerData and the counts of its six arrow stacks) and an item (its
// FloorObject, its ItemData and its kind). Pointer slots in the images carry no meaning; readers
// rebuild every pointer. Both files are outside input, so each image is checked (…_sound) before
// it is turned into live records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dungeon/floor_objects.h"
#include "dungeon/units.h"

constexpr size_t STORED_ITEM_BYTES = FLOOR_OBJECT_STORED_SIZE + ITEM_DATA_STORED_SIZE + 4;  // 312
constexpr size_t STORED_PLAYER_BYTES = UNIT_STORED_SIZE + PLAYER_DATA_STORED_SIZE + 6 * 4;
static_assert(STORED_ITEM_BYTES == 312 && STORED_PLAYER_BYTES == 47504);

inline int32_t stored_get32(const uint8_t* bytes, size_t at) {
  int32_t v;
  std::memcpy(&v, bytes + at, 4);
  return v;
}
inline void stored_put32(uint8_t* bytes, size_t at, int32_t v) { std::memcpy(bytes + at, &v, 4); }
inline bool stored_in_range(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// The animation row a stored unit or object names lies in the animation table.
bool stored_anim_row_sound(int32_t row);
// A unit image (player or monster) stands on the map, names a drawable picture, and its grid cell
// is none (-1) or on the map.
bool stored_unit_sound(const uint8_t* at);
// The numbers of an acting unit's image (the player, a monster of the floor's list) as the rules
// keep them between turns: every stat within 0..999, HP and MP at most their maximums, MP not
// below what a dragon's move or a spin can leave (-MP_DEBT_MAX), HP with the shield at most 999.
bool stored_unit_numbers_sound(const uint8_t* at);
// The items the stored player's bag holds at most: its pages of eleven rows.
int64_t stored_player_bag_room(const uint8_t* at);

// A monster image's abilities within what its row, conditions, buffs and bombs give.
bool stored_monster_abilities_sound(const uint8_t* at);
// No more rings, weapons and shields worn among n sound item images than a player can wear.
bool stored_worn_sound(const uint8_t* items, int32_t n);

void stored_item_write(uint8_t* at, const FloorObject* item);
// An item image: class item, a kind of item_table, a picture of the animation table, ability
// ids of the ability table (none that takes the player's commands away) with values the tables
// give, a unique's row when it is one, and numbers for its two values.
bool stored_item_sound(const uint8_t* at);
FloorObject* stored_item_read(const uint8_t* at);

void stored_player_write(uint8_t* at, const Unit* player);
// The largest gold, experience or score points a stored player may hold, and the chain counter's
// last value.
constexpr int32_t STORED_POINTS_MAX = 999999999;
constexpr int32_t CHAIN_MAX = 99;
// A player image of a run of `course`: kind player, a sound unit, jobs of job_table, a room of
// the floor, the bag's pages, a picture set, skill numbers of skill_table wherever it keeps one, hunger and
// regeneration as fractions of a point, score terms within their bounds, the skill tree of its
// jobs and ability tables as the rules keep them.
bool stored_player_sound(const uint8_t* at, int32_t course);
// A new player unit with new PlayerData, six new arrow stacks and an empty defeated list; its
// animation starts afresh and it has no target.
Unit* stored_player_read(const uint8_t* at);

// What the run has learnt about item kinds (per kind: the two identification bytes, the shuffled
// unidentified name and the name the player gave it) and about monster rows (three bytes each).
constexpr size_t STORED_KINDS_BYTES = 216 * (2 + 64 + 64);
constexpr size_t STORED_MONSTER_ROWS_BYTES = 193 * 3;
void stored_kinds_write(uint8_t* at);
void stored_kinds_read(const uint8_t* at);
void stored_monster_rows_write(uint8_t* at);
void stored_monster_rows_read(const uint8_t* at);
