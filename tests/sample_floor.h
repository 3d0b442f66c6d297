// A sample floor for the screen tests and the benchmarks: a floor generated from a fixed seed with
// the player near the upper left corner of its first room, and helpers that put monsters and
// items on given cells. Needs the unit and floor-object lists' data loaded (load_base).
#pragma once

#include <cstdint>
#include <cstring>

#include "core/random.h"
#include "core/task.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/run_values.h"
#include "dungeon/shop.h"
#include "dungeon/units.h"
#include "files/rules.h"
#include "files/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "screen/startup.h"

// The kit started afresh on the headless backend with its default settings and the base data
// loaded (pictures and fonts are the caller's to load).
inline void sample_headless_kit() {
  if (KitIsRunning()) KitShutdown();
  kit_select_backend(KitBackend::Headless);
  headless_configure(HeadlessConfig{});
  headless_reset();
  KitStartup();
  load_base();
}

// A run of course 0, floor 1, the first job alone, no shop open and no replay, with empty unit
// and floor-object lists.
inline void sample_run_start() {
  course = 0;
  floor_number = 1;
  job = 0;
  second_job = 19;
  rules_version = 3;
  replay_state = 0;
  std::memset(&shop_state, 0, sizeof shop_state);
  unit_lists_create();
  floor_object_lists_create();
}

inline Unit* sample_place_monster(int row, int x, int y) {
  Unit* unit = monster_create(row);
  unit->x = x;
  unit->y = y;
  unit_grid_put(unit);
  unit_list_add(unit);
  return unit;
}

inline FloorObject* sample_place_item(int kind, int x, int y) {
  FloorObject* item = item_create(kind);
  item->x = x;
  item->y = y;
  plist_append(floor_objects, item);
  return item;
}

// Course 0, floor 1, the first job alone; the floor generated from `seed` and the player standing
// two cells right of and one below the upper left corner of the first room, facing down right.
// Returns that room's index.
inline int sample_floor_with_player(int32_t seed) {
  sample_run_start();
  SeedRandom(seed);
  generate_random_floor();
  int room = 0;
  while (room < ROOM_COUNT - 1 && rooms[room].kind == ROOM_NONE) ++room;
  const Room& r = rooms[room];
  player_unit = player_create();
  player_new_game_setup();
  unit_list_add(player_unit);
  player_unit->x = r.x1 + 2;
  player_unit->y = r.y1 + 1;
  player_unit->dir[0] = {1, 1};
  unit_grid_put(player_unit);
  return room;
}
