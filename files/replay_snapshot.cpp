// The floor snapshot of the replay log: the player, the inventory and what the run has learnt
// about item kinds and monster rows, packed at each floor change so that playback can restore
// them there (and the playback menu can start from any recorded floor).
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/course_table.h"
#include "data/job_table.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/units.h"
#include "files/replay.h"

namespace {

constexpr size_t OFF_PLAYER_UNIT = 8;
constexpr size_t OFF_PLAYER_DATA = OFF_PLAYER_UNIT + UNIT_STORED_SIZE;          // 1,360
constexpr size_t OFF_ARROWS = OFF_PLAYER_DATA + PLAYER_DATA_STORED_SIZE;          // 47,488
constexpr size_t OFF_ITEM_COUNT = OFF_ARROWS + 6 * 4;                             // 47,512
constexpr size_t OFF_ITEMS = OFF_ITEM_COUNT + 4;                                  // 47,516
constexpr size_t ITEM_BYTES = FLOOR_OBJECT_STORED_SIZE + ITEM_DATA_STORED_SIZE + 4;  // 312
constexpr size_t KIND_BYTES = 2 + 64 + 64;
constexpr size_t RESERVED_BYTES = 59;
constexpr size_t MONSTER_BYTES = 3;
constexpr size_t PRICE_BYTES = sizeof price_name_counters;
constexpr size_t TAIL_BYTES = ITEM_KIND_COUNT * KIND_BYTES + RESERVED_BYTES +
                              MONSTER_ROWS * MONSTER_BYTES + PRICE_BYTES;
static_assert(OFF_ITEMS == 47516 && ITEM_BYTES == 312);
static_assert(OFF_ITEMS + TAIL_BYTES == 77770);
static_assert(PRICE_BYTES == 384 * 4);
// No inventory holds more than this; a count beyond it is damage.
constexpr int32_t MAX_ITEMS = 4096;

size_t snapshot_size(int32_t items) {
  size_t bytes = OFF_ITEMS + static_cast<size_t>(items) * ITEM_BYTES + TAIL_BYTES;
  return (bytes + 7) / 8 * 8;
}

void put32(std::vector<uint8_t>& b, size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); }
int32_t get32(const uint8_t* b, size_t at) {
  int32_t v;
  std::memcpy(&v, b + at, 4);
  return v;
}

// The six arrow stacks a restored player carries: identified, plain, holding the stored count.
FloorObject* arrow_stack(int kind, int32_t count) {
  FloorObject* object = floor_object_new(OBJECT_ITEM);
  ItemData* d = object->item;
  d->kind_row = &item_table[kind];
  d->identified = 1;
  d->count = count;
  for (ItemSlot& slot : d->slots) slot.id = ABIL_NONE;
  object->picture = 322;
  return object;
}

}  // namespace

void replay_snapshot_save() {
  const int32_t n = inventory ? inventory->count : 0;
  std::vector<uint8_t> b(snapshot_size(n), 0);
  put32(b, 0, bosses_defeated);
  put32(b, 4, course_table[course].final_boss_count);
  if (player_unit) {
    std::memcpy(&b[OFF_PLAYER_UNIT], player_unit, UNIT_STORED_SIZE);
    std::memcpy(&b[OFF_PLAYER_DATA], player_unit->player, PLAYER_DATA_STORED_SIZE);
    for (int i = 0; i < 6; ++i) {
      const FloorObject* stack = player_unit->player->arrow_stacks[i];
      put32(b, OFF_ARROWS + 4 * i, stack ? stack->item->count : 0);
    }
  }
  put32(b, OFF_ITEM_COUNT, n);
  size_t at = OFF_ITEMS;
  for (int32_t i = 0; i < n; ++i, at += ITEM_BYTES) {
    const FloorObject* object = static_cast<const FloorObject*>(inventory->items[i]);
    std::memcpy(&b[at], object, FLOOR_OBJECT_STORED_SIZE);
    std::memcpy(&b[at + FLOOR_OBJECT_STORED_SIZE], object->item, ITEM_DATA_STORED_SIZE);
    put32(b, at + FLOOR_OBJECT_STORED_SIZE + ITEM_DATA_STORED_SIZE, item_kind(object));
  }
  for (const ItemRow& row : item_table) {
    b[at] = row.kind_identified;
    b[at + 1] = row.kind_named;
    std::memcpy(&b[at + 2], row.unidentified_name, 64);
    std::memcpy(&b[at + 66], row.player_name, 64);
    at += KIND_BYTES;
  }
  at += RESERVED_BYTES;
  for (const MonsterRow& row : monster_table) {
    b[at] = row.defeated;
    b[at + 1] = row.skill_sealed;
    b[at + 2] = row.ability_sealed;
    at += MONSTER_BYTES;
  }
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
  Unit stored_unit;
  std::memcpy(&stored_unit, &b[OFF_PLAYER_UNIT], UNIT_STORED_SIZE);
  int32_t stored_job = get32(b.data(), OFF_PLAYER_DATA + offsetof(PlayerData, job));
  int32_t stored_second = get32(b.data(), OFF_PLAYER_DATA + offsetof(PlayerData, second_job));
  bool sound = n >= 0 && n <= MAX_ITEMS && snapshot_size(n) == static_cast<size_t>(size) &&
               stored_unit.kind == UNIT_PLAYER && map_inside(stored_unit.x, stored_unit.y) &&
               stored_job >= 0 && stored_job < JOB_COUNT && stored_second >= 0 &&
               stored_second <= JOB_COUNT;
  for (int32_t i = 0; sound && i < n; ++i) {
    size_t at = OFF_ITEMS + i * ITEM_BYTES;
    int32_t kind = get32(b.data(), at + FLOOR_OBJECT_STORED_SIZE + ITEM_DATA_STORED_SIZE);
    sound = kind >= 0 && kind < ITEM_KIND_COUNT && get32(b.data(), at) == OBJECT_ITEM;
  }
  if (!sound) {
    replay_count = at_start;
    return -1;
  }

  unit_lists_create();
  floor_object_lists_create();
  while (unit_list->count > 0) {
    Unit* unit = static_cast<Unit*>(plist_pop(unit_list));
    unit_grid_remove(unit);
    unit_free(unit);
  }
  while (inventory->count > 0) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));

  bosses_defeated = get32(b.data(), 0);
  course_table[course].final_boss_count = get32(b.data(), 4);

  Unit* unit = static_cast<Unit*>(std::calloc(1, sizeof(Unit)));
  std::memcpy(unit, &b[OFF_PLAYER_UNIT], UNIT_STORED_SIZE);
  unit->anim_frame_index = 0;
  unit->anim_time = 0;
  unit->target = nullptr;
  PlayerData* p = static_cast<PlayerData*>(std::calloc(1, sizeof(PlayerData)));
  std::memcpy(p, &b[OFF_PLAYER_DATA], PLAYER_DATA_STORED_SIZE);
  unit->player = p;
  for (int i = 0; i < 6; ++i)
    p->arrow_stacks[i] = arrow_stack(ITEM_ARROW_FIRST + i, get32(b.data(), OFF_ARROWS + 4 * i));
  p->defeated = plist_new();
  player_unit = unit;
  plist_append(unit_list, unit);

  size_t at = OFF_ITEMS;
  for (int32_t i = 0; i < n; ++i, at += ITEM_BYTES) {
    FloorObject* object = floor_object_new(OBJECT_ITEM);
    ItemData* data = object->item;
    std::memcpy(object, &b[at], FLOOR_OBJECT_STORED_SIZE);
    std::memcpy(data, &b[at + FLOOR_OBJECT_STORED_SIZE], ITEM_DATA_STORED_SIZE);
    data->name[sizeof data->name - 1] = 0;
    data->kind_row = &item_table[get32(b.data(), at + FLOOR_OBJECT_STORED_SIZE + ITEM_DATA_STORED_SIZE)];
    plist_append(inventory, object);
  }
  for (ItemRow& row : item_table) {
    row.kind_identified = b[at];
    row.kind_named = b[at + 1];
    std::memcpy(row.unidentified_name, &b[at + 2], 64);
    std::memcpy(row.player_name, &b[at + 66], 64);
    row.unidentified_name[63] = 0;
    row.player_name[63] = 0;
    at += KIND_BYTES;
  }
  at += RESERVED_BYTES;
  for (MonsterRow& row : monster_table) {
    row.defeated = b[at];
    row.skill_sealed = b[at + 1];
    row.ability_sealed = b[at + 2];
    at += MONSTER_BYTES;
  }
  std::memcpy(price_name_counters, &b[at], PRICE_BYTES);
  return 0;
}
