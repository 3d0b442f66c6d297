// The movement effects (warps, knock-backs, hops, dive), the wall breaker, the ice prison and the
// wait task, run frame by frame under a probe parent.
#include <gtest/gtest.h>

#include <vector>

#include "actions/action.h"
#include "core/task_types.h"
#include "files/settings.h"
#include "../dungeon/dungeon_fixture.h"

namespace {

// Starts one effect at a time under a probe, runs frames until the probe hears DONE, and compares
// the frame count, the unit's cell, the grid and the drawing offset with what the move should
// leave. apply clears the answers and hands back the task, frames_to_answer steps it, and finish
// kills it, since a task may go on answering after its first reply, as the wait does. DONE is just
// a code the probe can recognise.
constexpr int DONE = 77;

class Movement : public ProbeFixture {
 protected:
  void SetUp() override {
    ProbeFixture::SetUp();
    frame_step = 1;
  }
  // frame_step is global and some tests here change it, so it goes back to 1.
  void TearDown() override {
    frame_step = 1;
    ProbeFixture::TearDown();
  }
  Task* apply(const TaskType* type, Unit* user, Unit* target, int dx, int dy) {
    answers.clear();
    return effect_apply(probe, type, user, target, nullptr, DONE, dx, dy);
  }
  // Frames until the effect answers (0: it answered from its init), or -1.
  int frames_to_answer(int limit = 300) {
    for (int i = 0; i <= limit; i++) {
      if (!answers.empty()) return i;
      task_run_frame();
    }
    return -1;
  }
  void finish(Task* effect) {
    task_kill(effect);
    task_run_frame();
  }
};

TEST_F(Movement, KnockBacksSlideUpToEightCellsAndStopAtWallsAndUnits) {
  struct Case {
    const char* name;
    int y;           // each case on a row of its own
    int wall_x;      // a wall on that row, 0 for none
    int blocker_x;   // a unit on that row, 0 for none
    bool heavy;      // ability 69
    int end_x;
  };
  // The unit starts at x 25 in each case: 25 + 8 = 33 on open floor, 27 before the wall at 28, and
  // 25 when the next cell is taken or the unit is heavy. The rows differ because units and walls
  // of earlier cases stay.
  const Case cases[] = {
      {"open floor", 22, 0, 0, false, 33},
      {"wall", 23, 28, 0, false, 27},
      {"unit beside", 24, 0, 26, false, 25},
      {"heavy", 29, 0, 0, true, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Unit* t = make_monster(5, 25, c.y);
    t->abilities[69] = c.heavy ? 1 : 0;
    t->abilities[ABIL_LIGHT_WALL] = 0;
    if (c.wall_x) map_set_tile(c.wall_x, c.y, TERRAIN_WALL);
    if (c.blocker_x) make_monster(5, c.blocker_x, c.y);
    Task* effect = apply(&tas_exe_eff_fukitobasi, player_unit, t, 1, 0);
    const int frames = frames_to_answer();
    // That is 33 frames for eight cells, 9 for two, and 1 for a unit that does not move.
    EXPECT_EQ(frames, (c.end_x - 25) * 4 + 1) << "four frames a cell, then the arrival";
    EXPECT_EQ(answers, std::vector<int>{DONE});
    EXPECT_EQ(t->x, c.end_x);
    EXPECT_EQ(t->y, c.y);
    EXPECT_EQ(unit_at_cell(c.end_x, c.y, nullptr), t);
    EXPECT_EQ(t->offset_dist, 0);
    finish(effect);
  }
}

TEST_F(Movement, APullMovesTowardTheUserAndAFireCreatureDrownsInWater) {
  Unit* t = make_monster(5, 30, 22);
  t->abilities[ABIL_LIGHT_WALL] = 0;
  // The direction is 1, 0 as for a knock-back, yet the unit goes the other way: 30 - 8 = 22.
  Task* effect = apply(&tas_exe_eff_hikiyose, player_unit, t, 1, 0);
  ASSERT_GT(frames_to_answer(), 0);
  EXPECT_EQ(t->x, 22) << "eight cells toward the user";
  finish(effect);

  // This unit and the swimmer below both start at x 31, four cells short of the water at 35, so
  // eight cells of knock-back lead into it; ability 141 makes the difference.
  Unit* fire = make_monster(5, 31, 26);
  fire->abilities[ABIL_LIGHT_WALL] = 0;
  fire->abilities[141] = 1;
  effect = apply(&tas_exe_eff_fukitobasi, player_unit, fire, 1, 0);
  ASSERT_GT(frames_to_answer(), 0);
  EXPECT_TRUE(fire->defeated) << "it drowns on the first water cell";
  finish(effect);

  Unit* swimmer = make_monster(5, 31, 25);
  swimmer->abilities[ABIL_LIGHT_WALL] = 0;
  effect = apply(&tas_exe_eff_fukitobasi, player_unit, swimmer, 1, 0);
  ASSERT_GT(frames_to_answer(), 0);
  EXPECT_FALSE(swimmer->defeated) << "others are knocked into water alive";
  finish(effect);
}

TEST_F(Movement, WarpsRiseSeventeenFramesWhateverTheFrameStep) {
  for (int step : {1, 4}) {
    for (bool heavy : {false, true}) {
      SCOPED_TRACE(testing::Message() << "step " << step << (heavy ? " heavy" : ""));
      frame_step = step;
      Unit* t = make_monster(5, 25, 22);
      t->abilities[69] = heavy ? 1 : 0;
      t->abilities[ABIL_LIGHT_WALL] = 0;
      Task* effect = apply(&tas_exe_eff_warp, player_unit, t, 0, 0);
      // Seventeen frames of rise and one for the landing, also for a heavy unit that comes down on
      // its own cell.
      EXPECT_EQ(frames_to_answer(), 18);
      if (heavy) {
        EXPECT_EQ(t->x, 25);
        EXPECT_EQ(t->y, 22);
      }
      EXPECT_EQ(t->offset_dist, 0);
      EXPECT_EQ(room_at(t->x, t->y), 0);
      finish(effect);
      // Frees (25, 22) for the unit of the next round.
      unit_grid_remove(t);
      t->defeated = 1;
    }
  }
}

TEST_F(Movement, TheStairsWarpWithoutStairsPutsTheUnitBack) {
  Unit* t = make_monster(5, 25, 22);
  t->abilities[ABIL_LIGHT_WALL] = 0;
  Task* effect = apply(&tas_exe_eff_kaidanwarp, player_unit, t, 0, 0);
  EXPECT_EQ(frames_to_answer(), 18);
  EXPECT_EQ(t->x, 25);
  EXPECT_EQ(t->y, 22);
  finish(effect);
}

TEST_F(Movement, ThreeHopsClearAUnitAndEndInTheGrid) {
  Unit* p = player_unit;
  p->x = 22;
  p->y = 22;
  unit_grid_put(p);
  make_monster(5, 23, 22);
  // The hops go from 22 to 24 over the monster at 23, then to 26, then to 28.
  Task* effect = apply(&tas_exe_eff_sandantobi, p, p, 1, 0);
  ASSERT_GT(frames_to_answer(), 0);
  EXPECT_EQ(answers, std::vector<int>{DONE});
  EXPECT_EQ(p->x, 28) << "two cells a hop, the first one over the monster";
  EXPECT_EQ(unit_at_cell(28, 22, nullptr), p);
  EXPECT_EQ(unit_at_cell(22, 22, nullptr), nullptr);
  EXPECT_EQ(p->offset_dist, 0);
  finish(effect);
}

TEST_F(Movement, TheDiveSurfacesTwoCellsOn) {
  Unit* p = player_unit;
  p->x = 22;
  p->y = 22;
  unit_grid_put(p);
  Task* effect = apply(&tas_exe_eff_senpuku, p, p, 1, 0);
  // The unit is under before any frame has run, so the start of the effect sinks it.
  EXPECT_EQ(p->sunk, 1);
  ASSERT_GT(frames_to_answer(), 0);
  EXPECT_EQ(p->x, 24);
  EXPECT_EQ(p->sunk, 0);
  EXPECT_EQ(p->offset_dist, 0);
  EXPECT_EQ(unit_at_cell(24, 22, nullptr), p);
  finish(effect);
}

TEST_F(Movement, TheWallBreakerOpensTenCellsStraightAheadOnly) {
  Unit* p = player_unit;
  // This is the east edge of the room, so the cells from 41 on are wall.
  p->x = 40;
  p->y = 22;
  unit_grid_put(p);
  apply(&tas_exe_eff_breakwall, p, p, 1, 0);
  EXPECT_EQ(answers, std::vector<int>{DONE});
  for (int x = 41; x <= 50; x++) EXPECT_EQ(map_terrain(x, 22), TERRAIN_CORRIDOR) << x;
  EXPECT_EQ(map_terrain(51, 22), TERRAIN_WALL);
  apply(&tas_exe_eff_breakwall, p, p, 1, 1);
  EXPECT_EQ(map_terrain(41, 23), TERRAIN_WALL) << "a diagonal breaks nothing";
}

TEST_F(Movement, TheIcePrisonStrikesOnceSixtyFourStepsHavePassed) {
  Unit* t = make_monster(5, 25, 22);
  t->abilities[ABIL_LIGHT_WALL] = 0;
  t->hp = t->max_hp = 500;
  Task* effect = apply(&tas_exe_eff_ice_prison, player_unit, t, 0, 0);
  // At one step a frame, 64 must pass and the next frame strikes. The further frame run below must
  // add no second answer.
  EXPECT_EQ(frames_to_answer(), 65);
  EXPECT_LT(t->hp, 500);
  task_run_frame();
  EXPECT_EQ(answers.size(), 1u);
  finish(effect);
}

TEST_F(Movement, AWaitOfNoFramesAnswersFromItsInitAndKeepsAnsweringUntilKilled) {
  answers.clear();
  Task* wait = wait_start(probe, 0, DONE);
  EXPECT_EQ(answers, std::vector<int>{DONE});
  // Each frame adds an answer: one from the init and two from here make 3.
  task_run_frame();
  task_run_frame();
  EXPECT_EQ(answers.size(), 3u);
  finish(wait);
  answers.clear();
  frame_step = 2;
  wait = wait_start(probe, 5, DONE);
  // Steps of 2 give 2, 4 and 6, so the third frame is the first to reach 5.
  EXPECT_EQ(frames_to_answer(), 3);
  finish(wait);
}

}  // namespace
