// The floor snapshot of the replay log: the player, the inventory and what the run has learnt
// about item kinds and monster rows, packed at each floor change so that playback can restore
// them there (and the playback menu can start from any recorded floor).
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "data/course_table.h"
#include "data/job_table.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/units.h"
#include "files/replay.h"
#include "files/stored_records.h"

namespace {

constexpr size_t OFF_PLAYER = 8;
constexpr size_t OFF_ITEM_COUNT = OFF_PLAYER + STORED_PLAYER_BYTES;               // 47,512
constexpr size_t OFF_ITEMS = OFF_ITEM_COUNT + 4;                                  // 47,516
constexpr size_t ITEM_BYTES = STORED_ITEM_BYTES;
constexpr size_t RESERVED_BYTES = 59;
constexpr size_t PRICE_BYTES = sizeof price_name_counters;
constexpr size_t TAIL_BYTES = STORED_KINDS_BYTES + RESERVED_BYTES + STORED_MONSTER_ROWS_BYTES + PRICE_BYTES;
static_assert(OFF_ITEMS == 47516 && ITEM_BYTES == 312);
static_assert(OFF_ITEMS + TAIL_BYTES == 77770);
static_assert(PRICE_BYTES == 384 * 4);
// No inventory holds more than this; a count beyond it is damage.
constexpr int32_t MAX_ITEMS = 4096;

size_t snapshot_size(int32_t items) {
  size_t bytes = OFF_ITEMS + static_cast<size_t>(items) * ITEM_BYTES + TAIL_BYTES;
  return (bytes + 7) / 8 * 8;
}

void put32(std::vector<uint8_t>& b, size_t at, int32_t v) { stored_put32(b.data(), at, v); }
int32_t get32(const uint8_t* b, size_t at) { return stored_get32(b, at); }

}  // namespace

void replay_snapshot_save() {
  const int32_t n = inventory ? inventory->count : 0;
  std::vector<uint8_t> b(snapshot_size(n), 0);
  put32(b, 0, bosses_defeated);
  put32(b, 4, final_boss_count);
  if (player_unit) stored_player_write(&b[OFF_PLAYER], player_unit);
  put32(b, OFF_ITEM_COUNT, n);
  size_t at = OFF_ITEMS;
  for (int32_t i = 0; i < n; ++i, at += ITEM_BYTES)
    stored_item_write(&b[at], static_cast<const FloorObject*>(inventory->items[i]));
  stored_kinds_write(&b[at]);
  at += STORED_KINDS_BYTES + RESERVED_BYTES;
  stored_monster_rows_write(&b[at]);
  at += STORED_MONSTER_ROWS_BYTES;
  std::memcpy(&b[at], price_name_counters, PRICE_BYTES);

  const int32_t size = static_cast<int32_t>(b.size());
  replay_put(REPLAY_SNAPSHOT, size, 0);
  for (int32_t i = 0; i < size / 8; ++i)
    replay_put(REPLAY_SNAPSHOT_DATA, get32(b.data(), 8 * i), get32(b.data(), 8 * i + 4));
}

int replay_snapshot_load(int32_t size) {
  // Everything is read and checked before the live run is touched, so a damaged snapshot
  // leaves the player and inventory as they were.
  if (size < static_cast<int32_t>(snapshot_size(0)) || size % 8 != 0) return -1;
  std::vector<uint8_t> b(static_cast<size_t>(size));
  const int32_t at_start = replay_count;
  if (replay_snapshot_take(size, b.data()) != 0) return -1;
  const int32_t n = get32(b.data(), OFF_ITEM_COUNT);
  // The values later rules use as indices must lie in their tables.
  bool sound = n >= 0 && n <= MAX_ITEMS && snapshot_size(n) == static_cast<size_t>(size) &&
               stored_player_sound(&b[OFF_PLAYER], course) && n <= stored_player_bag_room(&b[OFF_PLAYER]);
  for (int32_t i = 0; sound && i < n; ++i) sound = stored_item_sound(&b[OFF_ITEMS + i * ITEM_BYTES]);
  sound = sound && stored_worn_sound(&b[OFF_ITEMS], n);
  if (!sound) {
    replay_count = at_start;
    return -1;
  }

  unit_lists_create();
  floor_object_lists_create();
  // The player's unit stays where it is: tasks still running across the floor change (a fall
  // through a pit, the stair command) hold it by address, as they do in play.
  Unit* kept = nullptr;
  while (unit_list->count > 0) {
    Unit* unit = static_cast<Unit*>(plist_pop(unit_list));
    unit_grid_remove(unit);
    if (unit == player_unit && unit->player) {
      kept = unit;
    } else {
      unit_free(unit);
    }
  }
  while (inventory->count > 0) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));

  bosses_defeated = get32(b.data(), 0);
  final_boss_count = get32(b.data(), 4);

  Unit* unit = stored_player_read(&b[OFF_PLAYER]);
  if (kept) {
    // The record goes into the kept unit and its player data; the old contents leave with the
    // fresh shells.
    std::swap(*kept->player, *unit->player);
    PlayerData* data = kept->player;
    std::swap(*kept, *unit);
    unit->player = kept->player;
    kept->player = data;
    unit_free(unit);
    unit = kept;
  }
  player_unit = unit;
  plist_append(unit_list, unit);

  size_t at = OFF_ITEMS;
  for (int32_t i = 0; i < n; ++i, at += ITEM_BYTES) plist_append(inventory, stored_item_read(&b[at]));
  stored_kinds_read(&b[at]);
  at += STORED_KINDS_BYTES + RESERVED_BYTES;
  stored_monster_rows_read(&b[at]);
  at += STORED_MONSTER_ROWS_BYTES;
  std::memcpy(price_name_counters, &b[at], PRICE_BYTES);
  return 0;
}
