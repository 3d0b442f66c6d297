// The close-range actions besides the normal attack (the spin, the lunges, the dash), the self,
// trap and boss-strike actions and the single meteors, each run under a probe parent with an
// effect that only records whom it reached.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "actions/action.h"
#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "dungeon/step_slide.h"
#include "files/settings.h"
#include "../dungeon/dungeon_fixture.h"

namespace {

struct Reached {
  Unit* user;
  Unit* target;
  int dx, dy;
};
std::vector<Reached> reached;

int record_init(Task* task) {
  const EffectParams* p = work_as<EffectParams>(task);
  reached.push_back({p->user, p->target, p->dx, p->dy});
  task_send(task, task->parent, p->done_code, nullptr, 0);
  return 0;
}
const TaskType record_effect = {0, record_init, nullptr, nullptr, nullptr, "record"};

class CloseActions : public ProbeFixture {
 protected:
  void SetUp() override {
    ProbeFixture::SetUp();
    reached.clear();
    frame_step = 1;
    actor = player_unit;
    for (int id : {95, 96, 97, 190, 150}) actor->abilities[id] = 0;
    actor->x = 30;
    actor->y = 25;
    unit_grid_put(actor);
    actor->slot = 0;
    actor->dir[0] = {1, 0};
    actor->hit = 100;
  }
  void TearDown() override {
    frame_step = 1;
    ProbeFixture::TearDown();
  }
  Unit* target_at(int x, int y) {
    Unit* u = make_monster(1, x, y);
    u->evasion = 0;
    return u;
  }
  // Frames until the probe hears something, or -1.
  int run_until_answer(int limit = 200) {
    for (int i = 1; i <= limit; i++) {
      if (!answers.empty()) return i - 1;
      task_run_frame();
    }
    return answers.empty() ? -1 : limit;
  }
  std::vector<std::pair<int, int>> reached_cells() const {
    std::vector<std::pair<int, int>> cells;
    for (const Reached& r : reached) cells.push_back({r.target->x, r.target->y});
    return cells;
  }
  Unit* actor = nullptr;
};

TEST_F(CloseActions, TheSpinStrikesTheEightNeighboursClockwiseAndEndsFacingTheStart) {
  const int ring[8][2] = {{1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  for (const auto& d : ring) target_at(30 + d[0], 25 + d[1]);
  action_start(probe, actor, &tas_exe_act_abareru, &record_effect);
  ASSERT_GE(run_until_answer(), 0);
  std::vector<std::pair<int, int>> expected;
  for (const auto& d : ring) expected.push_back({30 + d[0], 25 + d[1]});
  EXPECT_EQ(reached_cells(), expected);
  for (size_t i = 0; i < reached.size(); i++) {
    EXPECT_EQ(reached[i].dx, ring[i][0]);
    EXPECT_EQ(reached[i].dy, ring[i][1]);
  }
  EXPECT_EQ(actor->dir[0].dx, 1);
  EXPECT_EQ(actor->dir[0].dy, 0);
  for (int i = 0; i < 5; i++) task_run_frame();
  EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
}

TEST_F(CloseActions, TheSpinPaysFourMpOnceForAnyNumberOfFarBlows) {
  actor->abilities[96] = 1;
  actor->mp = 10;
  target_at(32, 25);
  target_at(28, 25);
  target_at(30, 26);  // a neighbour costs nothing
  action_start(probe, actor, &tas_exe_act_abareru, &record_effect);
  ASSERT_GE(run_until_answer(), 0);
  EXPECT_EQ(reached.size(), 3u);
  EXPECT_EQ(actor->mp, 6);
}

// The cost is paid when the spin ends ("MP -= 4 if far_hit" at the eighth swing), and what the
// blows set off in between may leave the spinner less: here the first blow's counter lowers its
// maximum MP to 1 (from 10 MP when it reached two cells away). The 4 MP of the far blow are taken
// from the 1 it has left: 1 - 4 = -3.
namespace {
int drain_init(Task* task) {
  const EffectParams* p = work_as<EffectParams>(task);
  p->user->max_mp = 1;
  p->user->mp = 1;
  return record_init(task);
}
const TaskType drain_effect = {0, drain_init, nullptr, nullptr, nullptr, "drain"};
}  // namespace

TEST_F(CloseActions, TheSpinPaysItsFarBlowFromWhatMpIsLeftAtItsEnd) {
  actor->abilities[96] = 1;
  actor->mp = 10;
  target_at(32, 25);
  action_start(probe, actor, &tas_exe_act_abareru, &drain_effect);
  ASSERT_GE(run_until_answer(), 0);
  EXPECT_EQ(reached.size(), 1u);
  EXPECT_EQ(actor->mp, -3);
}

TEST_F(CloseActions, TheLungesCarryTheEffectToTheUnitInFront) {
  struct Case {
    const TaskType* type;
    int target_x;     // where the monster stands on the actor's row
    bool reach_two;   // ability 97
    bool reached;
  };
  const Case cases[] = {
      {&tas_exe_act_skill_front, 31, false, true},     {&tas_exe_act_skill_front, 32, false, false},
      {&tas_exe_act_skill_front, 32, true, true},      {&tas_exe_act_skill_noriuturi, 31, false, true},
      {&tas_exe_act_skill_noriuturi, 32, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type->name << " at " << c.target_x << " reach " << c.reach_two);
    reached.clear();
    answers.clear();
    actor->abilities[97] = c.reach_two ? 1 : 0;
    Unit* u = target_at(c.target_x, 25);
    action_start(probe, actor, c.type, &record_effect);
    ASSERT_GE(run_until_answer(), 1) << "the lunge takes its frames";
    EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
    ASSERT_EQ(reached.size(), c.reached ? 1u : 0u);
    if (c.reached) {
      EXPECT_EQ(reached[0].target, u);
      EXPECT_EQ(reached[0].dx, 1);
    }
    EXPECT_EQ(actor->offset_dist, 0);
    unit_grid_remove(u);
    u->defeated = 1;
  }
}

TEST_F(CloseActions, TheDashStrikesEveryUnitOnItsRunAndStopsAtFourCells) {
  actor->x = 22;
  unit_grid_put(actor);
  target_at(24, 25);
  target_at(27, 25);  // the fifth cell: struck, not entered
  target_at(28, 25);
  action_start(probe, actor, &tas_exe_act_dash, &record_effect);
  ASSERT_GE(run_until_answer(), 0);
  EXPECT_EQ(reached_cells(), (std::vector<std::pair<int, int>>{{24, 25}, {27, 25}}));
  EXPECT_EQ(actor->x, 26);
  EXPECT_EQ(actor->y, 25);
  EXPECT_EQ(unit_at_cell(26, 25, nullptr), actor) << "put back into the unit grid";
  EXPECT_EQ(unit_at_cell(22, 25, nullptr), nullptr);
  EXPECT_EQ(step_counter, 0);
}

TEST_F(CloseActions, TheDashStopsBeforeAWallAfterStrikingTheUnitThere) {
  actor->x = 22;
  unit_grid_put(actor);
  map_set_tile(25, 25, TERRAIN_WALL);
  target_at(24, 25);
  action_start(probe, actor, &tas_exe_act_dash, &record_effect);
  ASSERT_GE(run_until_answer(), 0);
  EXPECT_EQ(reached_cells(), (std::vector<std::pair<int, int>>{{24, 25}}));
  EXPECT_NE(map_terrain(actor->x, actor->y), TERRAIN_WALL);
  EXPECT_LE(std::abs(actor->x - 24), 1) << "put down beside the last cell it reached";
  EXPECT_EQ(unit_at_cell(actor->x, actor->y, nullptr), actor);
}

TEST_F(CloseActions, SelfTrapAndBossActionsNameTheirUserAndTarget) {
  Unit* m = target_at(25, 22);
  struct Case {
    const TaskType* type;
    Unit* starter;
    Unit* user;
    Unit* target;
  };
  const Case cases[] = {
      {&tas_exe_act_me, m, m, m},
      {&tas_exe_act_trap, m, player_unit, m},  // the player is the user of every trap
      {&tas_exe_act_boss_me, m, m, player_unit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type->name);
    reached.clear();
    answers.clear();
    action_start(probe, c.starter, c.type, &record_effect);
    ASSERT_GE(run_until_answer(), 0);
    EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_EQ(reached[0].user, c.user);
    EXPECT_EQ(reached[0].target, c.target);
  }
}

// A monster that has used both of its action slots (slot 2 until the next turn's planning) when
// its time bomb goes off: the blast comes from the way its last slot left it facing.
TEST_F(CloseActions, ASelfActionAfterBothSlotsFacesTheLastSlotsWay) {
  Unit* m = target_at(25, 22);
  m->dir[0] = {0, 1};
  m->dir[1] = {-1, -1};
  m->step[0] = {1, 1};  // what lies just past the two directions
  m->slot = 2;
  action_start(probe, m, &tas_exe_act_me, &record_effect);
  ASSERT_GE(run_until_answer(), 0);
  ASSERT_EQ(reached.size(), 1u);
  EXPECT_EQ(reached[0].dx, -1);
  EXPECT_EQ(reached[0].dy, -1);
}

TEST_F(CloseActions, MeteorsFallTenCellsEvenOutOfSight) {
  Unit* caster = target_at(60, 45);  // far from the player: every wait is one frame
  for (const TaskType* type : {&tas_exe_act_meteo_one, &tas_exe_act_darkmeteo_one, &tas_exe_act_meteo2_one,
                               &tas_exe_act_icemeteo_one}) {
    SCOPED_TRACE(type->name);
    answers.clear();
    action_start(probe, caster, type, &record_effect);
    const int frames = run_until_answer();
    EXPECT_GE(frames, 40) << "ten cells at 16 pixels a frame";
    EXPECT_LE(frames, 60);
    EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
  }
}

TEST_F(CloseActions, TheIceMeteorRollsAConditionOnlyWhenItHitsAUnit) {
  Unit* caster = target_at(60, 45);
  // Find where the two landing draws put it, then land once on nothing and once on a monster.
  SeedRandom(7);
  const int tx = random_between(actor->x - 2, actor->x + 2);
  const int ty = random_between(actor->y - 2, actor->y + 2);
  const uint32_t after_landing = random_next();
  ASSERT_FALSE(tx == actor->x && ty == actor->y) << "pick another seed";
  SeedRandom(7);
  action_start(probe, caster, &tas_exe_act_icemeteo_one, nullptr);
  ASSERT_GE(run_until_answer(), 0);
  EXPECT_EQ(random_next(), after_landing) << "no draw after the landing cell";

  answers.clear();
  Unit* victim = target_at(tx, ty);
  victim->hp = victim->max_hp = 500;
  SeedRandom(7);
  action_start(probe, caster, &tas_exe_act_icemeteo_one, nullptr);
  ASSERT_GE(run_until_answer(), 0);
  EXPECT_LT(victim->hp, 500);
}

}  // namespace
