// The turn's phase tasks under a probe parent: what lies under the player, chain bombs, the
// countdowns, the run events of a cleared course, death and a new floor, and the monsters' phase.
#include "dungeon/turn_phases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/task_types.h"
#include "data/course_table.h"
#include "data/job_table.h"
#include "data/monster_table.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/menu.h"
#include "dungeon_fixture.h"
#include "files/replay.h"
#include "files/settings.h"

namespace {

class TurnPhases : public ProbeFixture {
 protected:
  void SetUp() override {
    ProbeFixture::SetUp();
    std::memcpy(saved_courses, course_table, sizeof saved_courses);
  }
  void TearDown() override {
    replay_state = 0;
    replay_recording = 0;
    std::memcpy(course_table, saved_courses, sizeof saved_courses);
    ProbeFixture::TearDown();
  }

  // Runs frames until the probe has an answer (at most `frames`); the answer or -1.
  int run_phase(const TaskType* type, const void* block = nullptr, int length = 0, int frames = 20) {
    answers.clear();
    task_create(probe, type, TASK_RUNNING, block, length);
    for (int i = 0; i < frames && answers.empty(); i++) task_run_frame();
    return answers.empty() ? -1 : answers.front();
  }

  FloorObject* lay_item(int kind, int x, int y) {
    FloorObject* item = item_create(kind);
    item->x = x;
    item->y = y;
    plist_append(floor_objects, item);
    return item;
  }

  CourseRow saved_courses[COURSE_COUNT];
};

Task* find_task(Task* task, const TaskType* type) {
  if (task->type == type && task->state != TASK_DEAD) return task;
  for (int i = 0; i < plist_count(task->children); i++)
    if (Task* found = find_task(static_cast<Task*>(plist_get(task->children, i)), type)) return found;
  return nullptr;
}

int first_kind_of(int category) {
  for (const ItemRow& row : item_table)
    if (row.category == category && row.permissions[0]) return row.id;
  return -1;
}

TEST_F(TurnPhases, WhatLiesUnderThePlayer) {
  enum What { NOTHING, GOLD, GRASS, KNOWN_TRAP, HIDDEN_TRAP };
  struct Case {
    const char* name;
    What what;
    int plan;
    uint8_t dash;
    int filled;  // items already carried
    const char* said;
    int carried_after;
    bool still_on_floor;
  };
  const Case cases[] = {
      {"empty cell", NOTHING, 3, 0, 0, "", 0, false},
      {"gold is counted, not carried", GOLD, 3, 0, 0, "を拾った。", 0, false},
      {"stepped onto an item", GRASS, 3, 0, 0, "を拾った。", 1, false},
      {"resting on an item", GRASS, 0, 0, 0, "", 0, true},
      {"dashing over an item", GRASS, 3, 1, 0, "の上に乗った。", 0, true},
      {"full inventory", GRASS, 3, 0, 33, "持ち物がいっぱいで", 33, true},
      {"a known trap stops a dash", KNOWN_TRAP, 3, 1, 0, "", 0, true},
      {"a hidden trap is announced", HIDDEN_TRAP, 3, 0, 0, "だ！", 0, true},
  };
  int grass = first_kind_of(CAT_GRASS);
  int coin = first_kind_of(CAT_COIN);
  ASSERT_GE(grass, 0);
  ASSERT_GE(coin, 0);
  for (const Case& c : cases) {
    while (inventory->count > 0) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));
    while (floor_objects->count > 0) floor_object_free(static_cast<FloorObject*>(plist_pop(floor_objects)));
    for (int i = 0; i < c.filled; i++) plist_append(inventory, item_create(grass));
    Unit* player = player_unit;
    player->plan[0] = c.plan;
    player->player->gold = 0;
    player->player->dash_stop = 0;
    player->abilities[106] = 1;  // traps never fire here: the test is about what is said
    FloorObject* object = nullptr;
    if (c.what == GOLD) object = lay_item(coin, player->x, player->y);
    if (c.what == GRASS) object = lay_item(grass, player->x, player->y);
    if (c.what == KNOWN_TRAP || c.what == HIDDEN_TRAP) {
      object = trap_create(0);
      object->x = player->x;
      object->y = player->y;
      object->noticed = c.what == KNOWN_TRAP;
      plist_append(floor_objects, object);
    }
    int gold_count = c.what == GOLD ? object->item->count : 0;
    mes_log_clear();
    EXPECT_EQ(run_phase(&tas_ctr_object_gather, &c.dash, 1), TURN_GATHER_DONE) << c.name;
    const std::string& log = mes_log_text();
    if (*c.said) {
      EXPECT_NE(log.find(c.said), std::string::npos) << c.name << ": " << log;
    } else {
      EXPECT_EQ(log, "") << c.name;
    }
    EXPECT_EQ(inventory->count, c.carried_after) << c.name;
    EXPECT_EQ(floor_objects->count, c.still_on_floor ? 1 : 0) << c.name;
    EXPECT_EQ(player->player->gold, gold_count) << c.name;
    if (c.what == KNOWN_TRAP) {
      EXPECT_EQ(player->player->dash_stop, 1);
    }
    if (c.what == HIDDEN_TRAP) {
      EXPECT_EQ(object->noticed, 1);
    }
  }
}

TEST_F(TurnPhases, AChainBombSendsFourBombsOutAndTheCheckEnds) {
  Unit* bomb = make_monster(MONSTER_BOMB, 30, 24);
  bomb->abilities[94] = 1;
  bomb->abilities[202] = 3;
  bomb->burnt = 1;
  // The explosion that burnt a bomb also defeated it, so its own blast finds nobody to split.
  bomb->defeated = 1;
  int32_t block[2] = {TURN_BOMBS_AT_END, 0};
  EXPECT_EQ(run_phase(&tas_ctr_bombcheck, block, sizeof block, 200), TURN_BOMBS_AT_END);
  // Four bombs around it; each one's blast burns it, and it sends one more bomb on along its own
  // line with one split less, down to none: three waves of four.
  ASSERT_EQ(blast_bombs->count, 12);
  const int expected[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (int i = 0; i < 12; i++) {
    const Unit* b = static_cast<const Unit*>(blast_bombs->items[i]);
    const int* d = expected[i % 4];
    const int wave = i / 4 + 1;
    EXPECT_EQ(b->bomb_dx, d[0]) << i;
    EXPECT_EQ(b->bomb_dy, d[1]) << i;
    EXPECT_EQ(b->x, 30 + wave * d[0]) << i;
    EXPECT_EQ(b->y, 24 + wave * d[1]) << i;
    EXPECT_EQ(b->abilities[202], 3 - wave) << i;
  }
  // Once nothing explodes any more the flags are cleared, but not on the defeated bomb.
  EXPECT_EQ(bomb->exploded, 1);
  EXPECT_EQ(bomb->burnt, 0);
}

TEST_F(TurnPhases, CountdownsRunOutAndAFuseWaitsForItsExplosion) {
  Unit* sleeper = make_monster(1, 30, 24);
  sleeper->abilities[154] = 2;
  sleeper->abilities[171] = 1;
  Unit* stone = make_monster(MONSTER_SEALING_STONE, 32, 24);
  stone->abilities[182] = 1;
  player_unit->player->timed_abilities[181] = 1;
  answers.clear();
  task_create(probe, &tas_ctr_timer_bomb, TASK_RUNNING, nullptr, 0);
  EXPECT_TRUE(answers.empty()) << "the player's explosion is still running";
  for (int i = 0; i < 300 && answers.empty(); i++) task_run_frame();
  ASSERT_EQ(answers, std::vector<int>{TURN_TIMERS_DONE});
  EXPECT_EQ(sleeper->abilities[154], 1);
  EXPECT_EQ(sleeper->abilities[171], 0);
  EXPECT_EQ(player_unit->player->timed_abilities[181], 0);
  EXPECT_NE(unit_row_index(stone), MONSTER_SEALING_STONE);
  EXPECT_GE(stone->colour, 1);
  EXPECT_LE(stone->colour, 3);

  // Nothing counting down: the answer comes at once.
  answers.clear();
  task_create(probe, &tas_ctr_timer_bomb, TASK_RUNNING, nullptr, 0);
  EXPECT_EQ(answers, std::vector<int>{TURN_TIMERS_DONE});
}

TEST_F(TurnPhases, ACourseClearEndsTheRunAndCountsOnlyRecordedRuns) {
  struct Case {
    int replay, second, clears_before, main_after, second_after;
  };
  // With two jobs each counts half: bit 31 marks the pending half.
  const int32_t HALF = static_cast<int32_t>(0x80000000u);
  const Case cases[] = {
      {REPLAY_RECORDING, JOB_NONE, 4, 5, 0},
      {REPLAY_PLAYING, JOB_NONE, 4, 4, 0},
      {REPLAY_RECORDING, 3, 0, HALF, HALF},
      {REPLAY_RECORDING, 3, HALF, 1, 1},
  };
  for (const Case& c : cases) {
    course = 2;
    job = 1;
    second_job = c.second;
    course_table[2].job_clears[1] = c.clears_before;
    if (c.second != JOB_NONE) course_table[2].job_clears[c.second] = c.clears_before;
    clear_progress = 0;
    replay_state = c.replay;
    last_floor = 10;
    floor_number = 11;
    player_unit->player->state = RUN_STATE_NEW_FLOOR;
    EXPECT_EQ(run_phase(&tas_ctr_divent), RUN_OVER);
    EXPECT_EQ(course_table[2].job_clears[1], c.main_after);
    if (c.second != JOB_NONE) {
      EXPECT_EQ(course_table[2].job_clears[c.second], c.second_after);
    }
    EXPECT_EQ(clear_progress, c.replay == REPLAY_RECORDING ? 3 : 0);
  }
}

TEST_F(TurnPhases, RunEventsOfANewFloorAResumeAndADeath) {
  struct Case {
    int state, replay, answer;
    int state_after;
    bool asks;  // a recorded run's death offers a look at the items first
  };
  const Case cases[] = {
      {RUN_STATE_NEW_FLOOR, REPLAY_RECORDING, REPLY_TURN_SPENT, RUN_STATE_PLAYING, false},
      {RUN_STATE_RESUMED, REPLAY_RECORDING, REPLY_NO_TURN, RUN_STATE_PLAYING, false},
      {RUN_STATE_DIED, REPLAY_PLAYING, RUN_OVER, RUN_STATE_DIED, false},
      {RUN_STATE_DIED, REPLAY_RECORDING, RUN_OVER, RUN_STATE_DIED, true},
  };
  for (const Case& c : cases) {
    last_floor = 10;
    floor_number = 3;
    replay_state = c.replay;
    replay_recording = 1;
    player_unit->player->state = c.state;
    // The fades take their time: up to 161 frames at frame step 1.
    int answer = run_phase(&tas_ctr_divent, nullptr, 0, 400);
    if (c.asks) {
      EXPECT_EQ(answer, -1) << "the question waits for the player";
      Task* box = find_task(probe, &tas_ctr_yesnoselect);
      ASSERT_NE(box, nullptr);
      task_send(nullptr, box, MENU_CANCEL, nullptr, 0);
      for (int i = 0; i < 400 && answers.empty(); i++) task_run_frame();
      answer = answers.empty() ? -1 : answers.front();
    }
    EXPECT_EQ(answer, c.answer) << "state " << c.state;
    EXPECT_EQ(player_unit->player->state, c.state_after);
    // After a death nothing more is recorded.
    EXPECT_EQ(replay_recording, c.state == RUN_STATE_DIED ? 0 : 1);
  }
}

TEST_F(TurnPhases, MonstersPhaseAnswersOnceEveryMonsterHadItsSlots) {
  for (int i = 0; i < 3; i++) make_monster(1, 30 + i, 24);
  EXPECT_EQ(run_phase(&tas_ctr_dnenemyatack), TURN_MONSTERS_DONE);
  for (int i = 0; i < unit_list->count; i++) {
    const Unit* unit = static_cast<const Unit*>(unit_list->items[i]);
    EXPECT_EQ(unit->slot, unit->kind == UNIT_PLAYER ? 0 : 2);
  }
}

}  // namespace
