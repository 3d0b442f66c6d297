// A small floor for unit and item tests: one room (20..40, 20..30) of floor with a water pool
// at (35..37, 25..27), fresh unit and object lists, course 0, floor 1, and an optional player.
// What a test teaches the run about the kinds is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/random.h"
#include "core/task.h"
#include "data/item_table.h"
#include "data/run_knowledge.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/run_values.h"
#include "dungeon/shop.h"
#include "dungeon/units.h"
#include "files/rules.h"
#include "screen/mes_log.h"
#include "sample_floor.h"

class DungeonFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(saved_kinds, item_knowledge, sizeof saved_kinds);
    std::memcpy(saved_flags, monster_run_flags, sizeof saved_flags);
    sample_run_start();
    clear_floor_map();
    rooms[0] = Room{ROOM_NORMAL, 20, 20, 40, 30, 0, 0, ""};
    for (int x = 20; x <= 40; x++)
      for (int y = 20; y <= 30; y++) map_set_tile(x, y, TERRAIN_ROOM_FLOOR);
    for (int x = 35; x <= 37; x++)
      for (int y = 25; y <= 27; y++) map_set_tile(x, y, TERRAIN_WATER);
    SeedRandom(1);
    mes_log_clear();
  }

  void TearDown() override {
    floor_object_lists_destroy();
    unit_lists_destroy();
    std::memcpy(item_knowledge, saved_kinds, sizeof saved_kinds);
    std::memcpy(monster_run_flags, saved_flags, sizeof saved_flags);
  }

  Unit* make_player() {
    player_unit = player_create();
    player_new_game_setup();
    unit_list_add(player_unit);
    player_unit->x = 21;
    player_unit->y = 21;
    unit_grid_put(player_unit);
    mes_log_clear();
    return player_unit;
  }

  // The unit taken off its cell and put on (x, y).
  static void place(Unit* unit, int x, int y) {
    unit_grid_remove(unit);
    unit->x = x;
    unit->y = y;
    unit_grid_put(unit);
  }

  // A monster of the row placed on the cell and entered in the list.
  Unit* make_monster(int row, int x, int y) { return sample_place_monster(row, x, y); }

  ItemKnowledge saved_kinds[ITEM_KIND_COUNT];
  MonsterRunFlags saved_flags[MONSTER_ROWS];
};

// The codes the probe's children sent it, in order.
inline std::vector<int> answers;

inline int probe_message(TaskMsg* msg) {
  answers.push_back(msg->code);
  return 0;
}

inline const TaskType probe_type = {1, nullptr, nullptr, nullptr, probe_message, "probe"};

// The small floor with the player, and a passive probe task to parent the tasks under test.
class ProbeFixture : public DungeonFixture {
 protected:
  void SetUp() override {
    DungeonFixture::SetUp();
    task_system_init();
    probe = task_create(nullptr, &probe_type, TASK_PASSIVE, nullptr, 0);
    answers.clear();
    make_player();
  }
  void TearDown() override {
    task_kill(probe);
    task_run_frame();
    DungeonFixture::TearDown();
  }

  Task* probe = nullptr;
};
