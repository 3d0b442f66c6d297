// A crowded floor: 900 awake monsters of the ordinary rows packed into twelve rooms and their
// corridors around the player, as when splitting monsters fill a floor. Reports the time of one
// target search for every monster (what the end of every turn does) and of the monsters'
// planning phase of one turn (each iteration starts again from the same units and seed).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/random.h"
#include "core/task.h"
#include "dungeon/floor_map.h"
#include "dungeon/monster_plans.h"
#include "dungeon/units.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "screen/startup.h"
#include "tests/sample_floor.h"

namespace {

constexpr int CROWD = 900;

// Twelve rooms of 13 x 10 cells, four to a row, joined by corridors along each row and down
// each column, over the sample floor's player and run values. The player stands in the first
// room; every open cell but two in five, in column order, gets a monster of rows 1..115 in turn.
int build_crowded_floor() {
  sample_floor_with_player(20261216);
  clear_floor_map();
  for (int i = 0; i < ROOM_COUNT; i++) {
    Room& room = rooms[i];
    room = Room{};
    room.kind = ROOM_NORMAL;
    room.x1 = PLAYFIELD_X1 + 1 + (i % 4) * 15;
    room.y1 = PLAYFIELD_Y1 + 1 + (i / 4) * 12;
    room.x2 = room.x1 + 12;
    room.y2 = room.y1 + 9;
    for (int x = room.x1; x <= room.x2; x++)
      for (int y = room.y1; y <= room.y2; y++) map_set_tile(x, y, TERRAIN_ROOM_FLOOR);
    if (i % 4 != 3)
      for (int x = room.x2 + 1; x < room.x2 + 3; x++) map_set_tile(x, room.y1 + 4, TERRAIN_CORRIDOR);
    if (i / 4 != 2)
      for (int y = room.y2 + 1; y < room.y2 + 3; y++) map_set_tile(room.x1 + 6, y, TERRAIN_CORRIDOR);
  }
  player_unit->x = rooms[0].x1 + 2;
  player_unit->y = rooms[0].y1 + 1;
  unit_grid_put(player_unit);
  int placed = 0, open = 0;
  for (int x = PLAYFIELD_X1; x <= PLAYFIELD_X2 && placed < CROWD; x++)
    for (int y = PLAYFIELD_Y1; y <= PLAYFIELD_Y2 && placed < CROWD; y++) {
      const int t = map_terrain(x, y);
      if (t != TERRAIN_ROOM_FLOOR && t != TERRAIN_CORRIDOR) continue;
      if (open++ % 5 >= 3 || unit_grid[x * MAP_H + y]) continue;
      sample_place_monster(1 + placed % 115, x, y);
      placed++;
    }
  return placed;
}

class CrowdedFloor {
 public:
  CrowdedFloor() {
    sample_headless_kit();
    task_system_init();
    monsters = build_crowded_floor();
    for (int i = 0; i < unit_list->count; i++) {
      Unit* unit = static_cast<Unit*>(unit_list->items[i]);
      unit->plan[0] = unit->plan[1] = PLAN_UNDECIDED;
      units.push_back(unit);
    }
    for (Unit* unit : units) saved_units.push_back(*unit);
    std::memcpy(saved_grid, unit_grid, sizeof saved_grid);
  }
  ~CrowdedFloor() {
    task_system_free();
    floor_object_lists_destroy();
    unit_lists_destroy();
    KitShutdown();
  }
  // Every unit as it was when the floor was built, and the same draws ahead.
  void restore() {
    for (size_t i = 0; i < units.size(); i++) *units[i] = saved_units[i];
    std::memcpy(unit_grid, saved_grid, sizeof saved_grid);
    SeedRandom(241);
  }

  int monsters = 0;
  std::vector<Unit*> units;
  std::vector<Unit> saved_units;
  Unit* saved_grid[MAP_W * MAP_H];
};

void BM_CrowdedTargetSearch(benchmark::State& state) {
  CrowdedFloor floor;
  for (auto _ : state) {
    for (Unit* unit : floor.units)
      if (unit != player_unit) monster_pick_target(unit);
    benchmark::DoNotOptimize(floor.units.back()->target);
  }
  state.counters["monsters"] = floor.monsters;
}
BENCHMARK(BM_CrowdedTargetSearch)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_CrowdedPlanTurn(benchmark::State& state) {
  CrowdedFloor floor;
  for (auto _ : state) {
    state.PauseTiming();
    floor.restore();
    state.ResumeTiming();
    monsters_plan_turn();
  }
  state.counters["monsters"] = floor.monsters;
}
BENCHMARK(BM_CrowdedPlanTurn)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
