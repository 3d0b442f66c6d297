// A new run and the way down a floor: the per-run shuffle and identification, the floor change's
// replay records and its exact playback, the fixed last floors, and the hero's lines.
#include "dungeon/floor_entry.h"
#include "dungeon/hero_monologue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "data/course_table.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "dungeon/run_values.h"
#include "dungeon/state_hash.h"
#include "dungeon/turn_phases.h"
#include "dungeon_fixture.h"
#include "files/replay.h"

namespace {

class FloorEntry : public DungeonFixture {
 protected:
  void SetUp() override {
    DungeonFixture::SetUp();
    course = 1;
  }
  void TearDown() override {
    replay_free();
    replay_state = 0;
    replay_recording = 0;
    final_boss_count = COURSE_BOSS_COUNT_UNSET;
    DungeonFixture::TearDown();
  }

  // A new run as the dungeon run starts it: the player, the run's set-up and floor 1.
  void new_run(int seed) {
    SeedRandom(seed);
    player_unit = player_create();
    init_new_game();
    floor_enter_next(0);
  }

  void drop_run() {
    floor_object_lists_destroy();
    unit_lists_destroy();
    unit_lists_create();
    floor_object_lists_create();
    std::memcpy(item_knowledge, saved_kinds, sizeof saved_kinds);
  }
};

uint64_t generator_fingerprint() {
  int index = 0;
  const uint32_t* words = random_state_words(&index);
  uint64_t h = static_cast<uint64_t>(index);
  for (int i = 0; i < 624; i++) h = h * 1099511628211ull ^ words[i];
  return h;
}

TEST_F(FloorEntry, ShuffleDrawsTenNumbersPerKindAndKeepsEachCategorysNames) {
  int kinds_shuffled = 0;
  std::multiset<std::string> before[3], after[3];
  const int categories[3] = {CAT_GRASS, CAT_STAFF, CAT_SCROLL};
  for (int c = 0; c < 3; c++)
    for (const ItemRow& row : item_table)
      if (row.category == categories[c]) {
        before[c].insert(item_knowledge[row.id].unidentified_name);
        kinds_shuffled++;
      }

  // The set-up alone, on a throwaway player, then exactly 2 x 5 draws per shuffled kind.
  SeedRandom(77);
  player_unit = player_create();
  player_new_game_setup();
  for (int i = 0; i < 10 * kinds_shuffled; i++) random_next();
  uint64_t expected = generator_fingerprint();
  drop_run();

  SeedRandom(77);
  player_unit = player_create();
  init_new_game();
  EXPECT_EQ(generator_fingerprint(), expected);
  for (int c = 0; c < 3; c++)
    for (const ItemRow& row : item_table)
      if (row.category == categories[c]) after[c].insert(item_knowledge[row.id].unidentified_name);
  for (int c = 0; c < 3; c++) EXPECT_EQ(before[c], after[c]) << "category " << categories[c];
}

TEST_F(FloorEntry, IdentificationAtRunStartByCourse) {
  struct Case {
    int course;
    bool staffs_grass_scrolls_known;
  };
  for (Case c : {Case{0, true}, Case{1, false}, Case{5, true}, Case{8, false}}) {
    drop_run();
    course = c.course;
    item_knowledge[1].kind_named = 1;
    monster_run_flags[3].defeated = 1;
    player_unit = player_create();
    init_new_game();
    for (const ItemRow& row : item_table) {
      bool hidden_kind = row.category == CAT_STAFF || row.category == CAT_GRASS || row.category == CAT_SCROLL;
      bool known = !hidden_kind || c.staffs_grass_scrolls_known;
      ASSERT_EQ(item_knowledge[row.id].kind_identified, known ? 1 : 0) << "course " << c.course << " kind " << row.id;
      ASSERT_EQ(item_knowledge[row.id].kind_named, 0);
    }
    EXPECT_EQ(monster_run_flags[3].defeated, 0);
    EXPECT_EQ(floor_number, 0);
    EXPECT_EQ(last_floor, course_table[c.course].floors);
  }
}

TEST_F(FloorEntry, RecordedFloorChangeAppendsFloorSeedAndSyncBeforeTheFloorIsBuilt) {
  replay_begin(REPLAY_RECORDING, nullptr);
  int before = replay_count;
  player_unit = player_create();
  init_new_game();
  floor_enter_next(7);
  ASSERT_GE(replay_count, before + 3);
  EXPECT_EQ(replay_log[before].code, REPLAY_FLOOR);
  EXPECT_EQ(replay_log[before].a, 1);
  EXPECT_EQ(replay_log[before].b, 7);
  EXPECT_EQ(replay_log[before + 1].code, REPLAY_SEED);
  EXPECT_GE(replay_log[before + 1].a, 0);
  EXPECT_LE(replay_log[before + 1].a, 32767);
  EXPECT_EQ(replay_log[before + 2].code, REPLAY_SYNC);

  // Floor 1 always draws a tile set and a music slot; the player starts on it with the new-floor
  // state, on an open cell, at full MP at most.
  PlayerData* p = player_unit->player;
  EXPECT_GE(p->tile_set_floors, 3);
  EXPECT_LE(p->tile_set_floors, 6);
  EXPECT_GE(p->music_floors, 3);
  EXPECT_LE(p->music_floors, 6);
  EXPECT_EQ(p->state, RUN_STATE_NEW_FLOOR);
  EXPECT_EQ(player_unit->mp, player_unit->max_mp);
  EXPECT_TRUE(unit_can_enter(player_unit, player_unit->x, player_unit->y));
  EXPECT_EQ(unit_grid[player_unit->x * MAP_H + player_unit->y], player_unit);
  EXPECT_EQ(run_invariant_fault(), "");
}

TEST_F(FloorEntry, PlaybackRebuildsEveryFloorOfARecordedRunExactly) {
  for (int c : {1, 5}) {
    drop_run();
    course = c;
    extra2_seed = 4242;
    SeedRandom(900 + c);
    replay_begin(REPLAY_RECORDING, nullptr);
    player_unit = player_create();
    init_new_game();
    std::vector<uint64_t> recorded;
    for (int f = 0; f < 4; f++) {
      // A berserk player aims at a monster of the floor it leaves; the unit is gone afterwards.
      if (unit_list->count > 1) player_unit->target = static_cast<Unit*>(unit_list->items[1]);
      floor_enter_next(0);
      EXPECT_EQ(player_unit->target, nullptr);
      ASSERT_EQ(run_invariant_fault(), "") << "course " << c << " floor " << floor_number;
      recorded.push_back(run_state_hash());
    }
    // Playback starts from an unrelated generator state; the log's seeds decide everything.
    drop_run();
    SeedRandom(1);
    ASSERT_EQ(replay_play_recorded(), 0);
    player_unit = player_create();
    init_new_game();
    for (int f = 0; f < 4; f++) {
      floor_enter_next(0);
      EXPECT_EQ(run_state_hash(), recorded[f]) << "course " << c << " floor " << floor_number;
    }
    replay_free();
  }
}

TEST_F(FloorEntry, StateHashSeesOneExtraDrawAndOneChangedCell) {
  new_run(3);
  uint64_t h = run_state_hash();
  EXPECT_EQ(run_state_hash(), h);
  random_next();
  uint64_t after_draw = run_state_hash();
  EXPECT_NE(after_draw, h);
  map_seen[0] = map_seen[0] == -1 ? 0 : -1;
  EXPECT_NE(run_state_hash(), after_draw);
}

// State a replay legitimately leaves different stays out of the hash: the skill shortcuts (set
// from the skill list only while recording), the dash's stop flag (a replayed item name shows no
// message) and the price-name counters (a replayed price name is read, not counted). The words on
// either side of them still count.
TEST_F(FloorEntry, StateHashLeavesOutWhatAReplayDoesNotRebuild) {
  new_run(3);
  PlayerData* p = player_unit->player;
  const uint64_t h = run_state_hash();
  p->shortcuts[0] = 66;
  p->shortcuts[2] = 12;
  p->dash_stop = 1;
  price_name_counters[1][7] = 3;
  EXPECT_EQ(run_state_hash(), h);
  p->shortcuts[0] = p->shortcuts[2] = SKILL_NONE;
  p->dash_stop = 0;
  price_name_counters[1][7] = 0;
  for (uint8_t* byte : {reinterpret_cast<uint8_t*>(&p->skills[PLAYER_SKILLS - 1]),
                        reinterpret_cast<uint8_t*>(&p->shortcuts[2] + 1), &p->hit_flag,
                        &p->dash_stop + 1}) {
    const uint8_t was = *byte;
    *byte = static_cast<uint8_t>(was + 1);
    EXPECT_NE(run_state_hash(), h);
    *byte = was;
  }
  EXPECT_EQ(run_state_hash(), h);
}

// A continued run starts aiming at nobody while its playback keeps aiming, so saved runs are
// compared with the targets left out; by default they count.
TEST_F(FloorEntry, StateHashCountsTargetsUnlessToldNot) {
  new_run(3);
  ASSERT_GT(unit_list->count, 1);
  Unit* monster = static_cast<Unit*>(unit_list->items[1]);
  const uint64_t h = run_state_hash();
  monster->target = player_unit;
  EXPECT_NE(run_state_hash(), h);
  hash_unit_targets = false;
  EXPECT_EQ(run_state_hash(), h);
  hash_unit_targets = true;
  monster->target = nullptr;
  EXPECT_EQ(run_state_hash(), h);
}

TEST_F(FloorEntry, LastFloorsHoldTheirBossesAndPlaceThePlayer) {
  struct Case {
    int course, floor, player_x, player_y, boss_count;
    std::vector<int> rows;
  };
  const std::vector<Case> cases = {
      {0, 50, 39, 35, 1, {155, 156, 157}},
      {3, 50, 39, 35, 1, {76, 76, 36, 36, 94, 85, 155, 156, 157}},
      {7, 50, 39, 35, 1, {56, 53, 53, 69, 69, 73, 73, 73, 158, 159, 160}},
      {8, 40, 39, 31, 2, {155, 156, 157, 158, 159, 160, 76, 76, 36, 36, 53, 53, 73, 73, 73}},
  };
  for (const Case& c : cases) {
    drop_run();
    course = c.course;
    player_unit = player_create();
    init_new_game();
    floor_number = c.floor - 1;
    floor_enter_next(0);
    EXPECT_EQ(player_unit->x, c.player_x) << "course " << c.course;
    EXPECT_EQ(player_unit->y, c.player_y) << "course " << c.course;
    EXPECT_EQ(player_unit->dir[0].dy, -1);
    EXPECT_EQ(final_boss_count, c.boss_count);
    std::multiset<int> rows;
    for (int i = 0; i < unit_list->count; i++) {
      const Unit* unit = static_cast<const Unit*>(unit_list->items[i]);
      if (unit->kind == UNIT_MONSTER) rows.insert(unit_row_index(unit));
    }
    EXPECT_EQ(rows, std::multiset<int>(c.rows.begin(), c.rows.end())) << "course " << c.course;
    EXPECT_EQ(run_invariant_fault(), "") << "course " << c.course;
  }
  // Short courses never reach a fixed floor.
  EXPECT_EQ(fixed_floor_for(4, 20), -1);
  EXPECT_EQ(fixed_floor_for(8, 50), -1);
}

TEST_F(FloorEntry, TheHeroSpeaksOnlyWithoutAbility205AndOthersDrawNothing) {
  struct Case {
    int job, second, ability_205, situation;
    bool speaks, draws;
  };
  const Case cases[] = {
      {17, 19, 0, 0, true, true},   {0, 17, 0, 0, true, true},   {17, 19, 1, 0, false, false},
      {17, 19, 1, 6, true, false},  {0, 19, 0, 0, false, false}, {0, 19, 0, 6, false, false},
      {17, 19, 0, 18, true, false},
  };
  for (const Case& c : cases) {
    drop_run();
    job = c.job;
    second_job = c.second;
    make_player();
    player_unit->abilities[205] = c.ability_205;
    SeedRandom(11);
    uint64_t before = generator_fingerprint();
    hero_monologue(c.situation, nullptr);
    EXPECT_EQ(!mes_log_text().empty(), c.speaks) << "job " << c.job << " situation " << c.situation;
    EXPECT_EQ(generator_fingerprint() != before, c.draws) << "job " << c.job << " situation " << c.situation;
  }
}

}  // namespace
