// The turn's phase tasks under a probe parent: what lies under the player, chain bombs, the
// countdowns, the run events of a cleared course, death and a new floor, the monsters' phase,
// splits and level-ups, monsters on traps and fire pillars, and what a recorded death identifies.
#include "core/task.h"
#include "dungeon/turn_phases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/task_types.h"
#include "data/ability_table.h"
#include "data/run_knowledge.h"
#include "data/skill_table.h"
#include "data/trap_table.h"
#include "data/course_table.h"
#include "data/job_table.h"
#include "data/monster_table.h"
#include "dungeon/dungeon_run.h"
#include "dungeon/menu.h"
#include "dungeon/monster_plans.h"
#include "dungeon/player_actions.h"
#include "dungeon/conditions.h"
#include "dungeon_fixture.h"
#include "files/replay.h"
#include "files/settings.h"
#include "screen/mes_window.h"

namespace {

class TurnPhases : public ProbeFixture {
 protected:
  void SetUp() override {
    ProbeFixture::SetUp();
    std::memcpy(saved_courses, course_stats, sizeof saved_courses);
  }
  void TearDown() override {
    replay_state = 0;
    replay_recording = 0;
    std::memcpy(course_stats, saved_courses, sizeof saved_courses);
    ProbeFixture::TearDown();
  }

  // Runs frames until the probe has an answer (at most `frames`); the answer or -1.
  int run_phase(const TaskType* type, const void* block = nullptr, int length = 0, int frames = 20) {
    answers.clear();
    task_create(probe, type, TASK_RUNNING, block, length);
    for (int i = 0; i < frames && answers.empty(); i++) task_run_frame();
    return answers.empty() ? -1 : answers.front();
  }

  // The split or level-up check as the turn starts it; its answer or -1.
  int run_check(const TaskType* type, int code) {
    answers.clear();
    if (type == &tas_ctr_divisioncheck) start_division_check(probe, code);
    else start_levelup_check(probe, code);
    for (int i = 0; i < 200 && answers.empty(); i++) task_run_frame();
    return answers.empty() ? -1 : answers.front();
  }

  FloorObject* lay_item(int kind, int x, int y) {
    FloorObject* item = item_create(kind);
    item->x = x;
    item->y = y;
    plist_append(floor_objects, item);
    return item;
  }

  CourseStats saved_courses[SYSTEM_COURSES];
};

Task* find_task(Task* task, const TaskType* type) {
  if (task->type == type && task->state != TASK_DEAD) return task;
  for (int i = 0; i < plist_count(task->children); i++)
    if (Task* found = find_task(static_cast<Task*>(plist_get(task->children, i)), type)) return found;
  return nullptr;
}

// A message window that lets every flush through at once: the phase goes on without a reader.
int flush_at_once(TaskMsg* msg) {
  if (msg->code == MES_FLUSH && msg->data)
    task_send(msg->target, msg->sender, *static_cast<const int32_t*>(msg->data), nullptr, 0);
  return 0;
}
const TaskType read_at_once = {1, nullptr, nullptr, nullptr, flush_at_once, "read at once"};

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
    course_stats[2].job_clears[1] = c.clears_before;
    if (c.second != JOB_NONE) course_stats[2].job_clears[c.second] = c.clears_before;
    clear_progress = 0;
    replay_state = c.replay;
    last_floor = 10;
    floor_number = 11;
    player_unit->player->state = RUN_STATE_NEW_FLOOR;
    EXPECT_EQ(run_phase(&tas_ctr_divent), RUN_OVER);
    EXPECT_EQ(course_stats[2].job_clears[1], c.main_after);
    if (c.second != JOB_NONE) {
      EXPECT_EQ(course_stats[2].job_clears[c.second], c.second_after);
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

// Splits. Every unit of the list that is not defeated, was damaged and has ability 145 draws
// random_between(0, 3); a 0 splits a monster, while the player needs a second draw,
// random_between(0, 2), to be 0 as well (1 in 4 times 1 in 3 = 1 in 12). Units without 145 and
// defeated units draw nothing, but every unit of the list loses its damaged mark. The split
// units go one at a time, last added first: each brings forth its copy (a monster of its own row
// with half its MP, the player a doll of row 0) beside its own cell.
// A new monster joins the list right after the player and the dolls (new monsters act before
// older ones), so monsters made in the order a, plain, gone, d stand as player, d, gone, plain,
// a: the draws are the player's, then d's, then a's. a's copy is made first and d's next, each
// put right after the player, and the doll goes there last: player, doll, d's copy, a's copy.
TEST_F(TurnPhases, SplitsDrawOnceForAMonsterTwiceForThePlayerAndGoLastAddedFirst) {
  int seen_player_split = 0, seen_monster_split = 0, seen_both_monsters = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    for (int i = 0; i < unit_list->count; ++i) unit_grid_remove(static_cast<Unit*>(unit_list->items[i]));
    unit_lists_destroy();
    unit_lists_create();
    make_player();
    Unit* a = make_monster(1, 30, 24);
    Unit* plain = make_monster(1, 32, 24);  // damaged, but does not split
    Unit* gone = make_monster(1, 34, 24);   // defeated: no draw
    Unit* d = make_monster(1, 36, 28);
    gone->defeated = 1;
    for (Unit* u : {player_unit, a, plain, gone, d}) u->damaged = 1;
    for (Unit* u : {player_unit, a, gone, d}) u->abilities[145] = 1;
    plain->abilities[145] = 0;  // slimes split by nature; this one is made not to
    a->mp = a->max_mp = 9;

    SeedRandom(seed);
    const bool player_splits = random_between(0, 3) == 0 && random_between(0, 2) == 0;
    const bool d_splits = random_between(0, 3) == 0;
    const bool a_splits = random_between(0, 3) == 0;
    SeedRandom(seed);
    EXPECT_EQ(run_check(&tas_ctr_divisioncheck, TURN_SPLITS_AT_END), TURN_SPLITS_AT_END);

    for (Unit* u : {player_unit, a, plain, gone, d}) EXPECT_EQ(u->damaged, 0);
    std::vector<const Unit*> sources;
    if (player_splits) sources.push_back(player_unit);
    if (d_splits) sources.push_back(d);
    if (a_splits) sources.push_back(a);
    ASSERT_EQ(unit_list->count, 5 + static_cast<int>(sources.size()));
    EXPECT_EQ(unit_list->items[0], player_unit);
    for (size_t i = 0; i < sources.size(); ++i) {
      const Unit* copy = static_cast<const Unit*>(unit_list->items[1 + i]);
      const Unit* from = sources[i];
      EXPECT_EQ(unit_row_index(copy), from == player_unit ? 0 : 1) << i;
      EXPECT_LE(std::max(std::abs(copy->x - from->x), std::abs(copy->y - from->y)), 1) << "beside its source " << i;
      if (from == a) {
        EXPECT_EQ(copy->mp, 4);
        EXPECT_EQ(copy->monster->generation, 1);
      }
    }
    EXPECT_EQ(a->monster->generation, a_splits ? 1 : 0);
    EXPECT_EQ(a->mp, a_splits ? 4 : 9) << "9 / 2, shared with the copy";
    seen_player_split += player_splits;
    seen_monster_split += a_splits || d_splits;
    seen_both_monsters += a_splits && d_splits;
  }
  EXPECT_GT(seen_player_split, 0);
  EXPECT_GT(seen_monster_split, seen_player_split);
  EXPECT_GT(seen_both_monsters, 0);
}

// Level-ups: each monster whose level-up mark is 1 loses the mark and climbs its row's level-up
// link (a slime of row 1 becomes its next rank); monsters without the mark stay, and the player's
// mark is not this check's business.
TEST_F(TurnPhases, LevelUpsClimbTheMarkedMonstersOneRank) {
  Unit* marked = make_monster(1, 30, 24);
  Unit* unmarked = make_monster(1, 32, 24);
  Unit* also_marked = make_monster(1, 34, 24);
  marked->monster->level_up = 1;
  also_marked->monster->level_up = 1;
  const int next = monster_table[1].level_up_row;
  ASSERT_NE(next, MONSTER_NONE);
  const int32_t level = player_unit->player->level;
  EXPECT_EQ(run_check(&tas_ctr_levelupcheck, TURN_LEVELUPS_AT_END), TURN_LEVELUPS_AT_END);
  EXPECT_EQ(unit_row_index(marked), next);
  EXPECT_EQ(unit_row_index(also_marked), next);
  EXPECT_EQ(unit_row_index(unmarked), 1);
  EXPECT_EQ(marked->monster->level_up, 0);
  EXPECT_EQ(also_marked->monster->level_up, 0);
  EXPECT_EQ(player_unit->player->level, level);
}

// Monsters on traps. With the player in the room 20..40 x 20..30 (at 21, 21), a monster steps
// into a trap on its cell only when every condition holds: the player has ability 104; the
// monster is not on the player's side; it stands in the room grown by one cell (19..41 x 19..31);
// it lacks ability 106; it is not the peaceful shopkeeper; the trap is revealed or the player
// has ability 103; and the plan of its last planned slot is 3 (it stepped there this turn).
TEST_F(TurnPhases, AMonsterStepsIntoAVisibleTrapOnlyWhenEveryConditionHolds) {
  struct Case {
    const char* name;
    int x, y;
    bool player_104, noticed, player_103, revived, immune, keeper, keeper_hostile;
    int last_slot, plan0, plan1;
    bool triggers;
  };
  const Case cases[] = {
      {"stepped onto a revealed trap", 30, 24, true, true, false, false, false, false, false, 0, 3, 0, true},
      {"the player lacks 104", 30, 24, false, true, false, false, false, false, false, 0, 3, 0, false},
      {"an unrevealed trap", 30, 24, true, false, false, false, false, false, false, 0, 3, 0, false},
      {"unrevealed, but the player sees traps", 30, 24, true, false, true, false, false, false, false, 0, 3, 0, true},
      {"on the player's side", 30, 24, true, true, false, true, false, false, false, 0, 3, 0, false},
      {"trap immunity", 30, 24, true, true, false, false, true, false, false, 0, 3, 0, false},
      {"the peaceful shopkeeper", 30, 24, true, true, false, false, false, true, false, 0, 3, 0, false},
      {"the angry shopkeeper", 30, 24, true, true, false, false, false, true, true, 0, 3, 0, true},
      {"it attacked instead", 30, 24, true, true, false, false, false, false, false, 0, 1, 0, false},
      {"the second slot stepped last", 30, 24, true, true, false, false, false, false, false, 1, 1, 3, true},
      {"the first slot stepped, the second attacked", 30, 24, true, true, false, false, false, false, false, 1, 3, 1, false},
      {"on the grown room's edge", 41, 31, true, true, false, false, false, false, false, 0, 3, 0, true},
      {"beyond it", 42, 25, true, true, false, false, false, false, false, 0, 3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player_unit->abilities[104] = c.player_104;
    player_unit->abilities[ABIL_TRAP_SIGHT] = c.player_103;
    shop_state.shopkeeper_hostile = c.keeper_hostile;
    Unit* m = make_monster(c.keeper ? MONSTER_SHOPKEEPER : 1, c.x, c.y);
    m->abilities[ABIL_REVIVED] = c.revived;
    m->abilities[106] = c.immune;
    m->last_plan_slot = c.last_slot;
    m->plan[0] = c.plan0;
    m->plan[1] = c.plan1;
    FloorObject* trap = trap_create(1);
    trap->x = c.x;
    trap->y = c.y;
    trap->noticed = c.noticed;
    plist_append(floor_objects, trap);
    EXPECT_EQ(monster_trap_will_trigger(m), c.triggers);
    plist_remove(floor_objects, trap);
    floor_object_free(trap);
    m->defeated = 1;
    unit_grid_remove(m);
  }
}

// The traps phase, one unit at a time: a fire pillar on a unit's cell burns it through the trap
// action with the small fire, the player included; a monster that stepped into a revealed poison
// trap is poisoned (the trap's own effect); a unit with neither is left alone. The phase answers
// 49 once the last unit was seen.
TEST_F(TurnPhases, TheTrapsPhaseBurnsUnitsOnFirePillarsAndFiresTheTrapsMonstersStepInto) {
  player_unit->hp = player_unit->max_hp = 500;
  player_unit->abilities[104] = 1;
  Unit* burnt = make_monster(1, 30, 24);
  Unit* poisoned = make_monster(1, 32, 24);
  Unit* untouched = make_monster(1, 34, 24);
  for (Unit* u : {burnt, poisoned, untouched}) u->hp = u->max_hp = 500;
  fire_pillar_add(player_unit->x, player_unit->y);
  fire_pillar_add(burnt->x, burnt->y);
  ASSERT_EQ(fire_pillars->count, 2);
  poisoned->abilities[55] = 0;  // a slime resists poison by nature; this one does not
  poisoned->last_plan_slot = 0;
  poisoned->plan[0] = PLAN_STEPPED;
  FloorObject* trap = trap_create(1);  // poison
  trap->x = poisoned->x;
  trap->y = poisoned->y;
  trap->noticed = 1;
  plist_append(floor_objects, trap);
  EXPECT_EQ(run_phase(&tas_ctr_enemy_trap, nullptr, 0, 400), TURN_TRAPS_DONE);
  EXPECT_LT(player_unit->hp, 500) << "the player on a fire pillar is burnt too";
  EXPECT_LT(burnt->hp, 500);
  EXPECT_NE(poisoned->abilities[ABIL_POISON], 0);
  EXPECT_EQ(poisoned->hp, 500);
  EXPECT_EQ(untouched->hp, 500);
  EXPECT_EQ(untouched->abilities[ABIL_POISON], 0);
}

// The monsters' phase by plan. A monster beside the player, facing it and targeting it:
// - plan 1 with the MP for its normal skill acts (the player's hit and dash-stop marks are set,
//   the plan becomes 0);
// - plan 1 with too little MP passes its slot without acting or saying anything (its plan
//   stays, no mark is set);
// - plans 6 and 7 clear the plan and use skill 67 (pick up what lies underfoot) or 68 (eat it):
//   the item lying under the monster is gone from the floor either way.
TEST_F(TurnPhases, MonstersPhaseByPlanSkillsWithoutMpPassAndPlansSixAndSevenTakeTheItemUnderfoot) {
  mes_window_task = task_create(nullptr, &read_at_once, TASK_PASSIVE, nullptr, 0);
  // An archer (row 42), whose normal skill is the status arrow (skill 53, 30 MP): a shot that
  // costs MP.
  const int row = 42, skill = 53;
  ASSERT_EQ(monster_table[row].normal_skill, skill);
  struct Case {
    const char* name;
    int plan;
    bool enough_mp;
    bool acts;
  };
  const Case cases[] = {
      {"normal skill, MP enough", PLAN_NORMAL_SKILL, true, true},
      {"normal skill, too little MP", PLAN_NORMAL_SKILL, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Unit* m = make_monster(row, 22, 21);
    m->dir[0] = {-1, 0};
    m->target = player_unit;
    m->plan[0] = c.plan;
    m->plan[1] = PLAN_NONE;
    const int cost = skill_mp_cost(skill, m);
    m->mp = m->max_mp = c.enough_mp ? cost : cost - 1;
    player_unit->hp = player_unit->max_hp = 999;
    player_unit->player->hit_flag = 0;
    player_unit->player->dash_stop = 0;
    mes_log_clear();
    EXPECT_EQ(run_phase(&tas_ctr_dnenemyatack, nullptr, 0, 400), TURN_MONSTERS_DONE);
    EXPECT_EQ(m->plan[0], c.acts ? PLAN_NONE : c.plan);
    EXPECT_EQ(player_unit->player->hit_flag, c.acts ? 1 : 0);
    EXPECT_EQ(player_unit->player->dash_stop, c.acts ? 1 : 0);
    if (!c.acts) {
      EXPECT_EQ(mes_log_text(), "");
      EXPECT_EQ(m->mp, cost - 1);
    }
    m->defeated = 1;
    unit_grid_remove(m);
  }

  const int meat = first_kind_of(CAT_MEAT);
  ASSERT_GE(meat, 0);
  for (int plan : {int{PLAN_PICK_UP}, int{PLAN_EAT}}) {
    SCOPED_TRACE(plan);
    Unit* m = make_monster(1, 30, 24);
    m->plan[0] = plan;
    m->plan[1] = PLAN_NONE;
    FloorObject* item = lay_item(meat, 30, 24);
    EXPECT_EQ(run_phase(&tas_ctr_dnenemyatack, nullptr, 0, 400), TURN_MONSTERS_DONE);
    EXPECT_EQ(m->plan[0], PLAN_NONE);
    EXPECT_EQ(std::count(floor_objects->items, floor_objects->items + floor_objects->count, item), 0);
    m->defeated = 1;
    unit_grid_remove(m);
  }
  task_kill(mes_window_task);
  mes_window_task = nullptr;
}

// A death in a recorded run identifies every carried item for good, its kind and itself, before
// the question; in a playback the check answers at once and identifies nothing.
TEST_F(TurnPhases, ARecordedDeathIdentifiesEveryCarriedItem) {
  const int grass = first_kind_of(CAT_GRASS);
  ASSERT_GE(grass, 0);
  for (int replay : {int{REPLAY_RECORDING}, int{REPLAY_PLAYING}}) {
    SCOPED_TRACE(replay);
    while (inventory->count > 0) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));
    FloorObject* item = item_create(grass);
    item->item->identified = 0;
    kind_knowledge(item->item->kind_row).kind_identified = 0;
    plist_append(inventory, item);
    replay_state = replay;
    const int answer = run_phase(&tas_ctr_gameover_itemcheck, nullptr, 0, 1);
    const bool recorded = replay == REPLAY_RECORDING;
    EXPECT_EQ(answer, recorded ? -1 : GAMEOVER_ITEMS_DONE) << "a recorded run asks first";
    EXPECT_EQ(item->item->identified, recorded ? 1 : 0);
    EXPECT_EQ(kind_knowledge(item->item->kind_row).kind_identified, recorded ? 1 : 0);
    if (Task* box = find_task(probe, &tas_ctr_yesnoselect)) task_send(nullptr, box, MENU_NO, nullptr, 0);
  }
}

}  // namespace
