// The normal attack under a probe parent: the swing takes its frames in sight and one frame out
// of it, and one blow makes its draws in a fixed order.
#include <gtest/gtest.h>

#include <vector>

#include "actions/action.h"
#include "core/random.h"
#include "core/task_types.h"
#include "dungeon/turn.h"
#include "files/settings.h"
#include "../dungeon/dungeon_fixture.h"

namespace {

std::vector<int> answers;
int probe_message(TaskMsg* msg) {
  answers.push_back(msg->code);
  if (msg->sender) task_kill(msg->sender);
  return 0;
}
const TaskType probe_type = {1, nullptr, nullptr, nullptr, probe_message, "probe"};

class Melee : public DungeonFixture {
 protected:
  void SetUp() override {
    DungeonFixture::SetUp();
    task_system_init();
    probe = task_create(nullptr, &probe_type, TASK_PASSIVE, nullptr, 0);
    answers.clear();
    frame_step = 1;
  }
  void TearDown() override {
    task_kill(probe);
    task_run_frame();
    DungeonFixture::TearDown();
  }
  int frames_to_answer(int limit = 40) {
    for (int i = 1; i <= limit; i++) {
      task_run_frame();
      if (!answers.empty()) return i;
    }
    return -1;
  }
  Task* probe = nullptr;
};

TEST_F(Melee, TheSwingIsShortenedOutOfSight) {
  make_player();
  Unit* a = make_monster(1, 30, 25);
  Unit* b = make_monster(1, 31, 25);
  a->dir[0] = {1, 0};
  a->slot = 0;
  action_start(probe, a, &tas_exe_act_atnormal, &tas_exe_eff_normalat);
  EXPECT_EQ(frames_to_answer(), 8) << "16 pixels out and back at 4 a frame";
  EXPECT_EQ(a->offset_dist, 0);
  EXPECT_EQ(a->attacking, 0);
  answers.clear();
  player_unit->x = 60;
  player_unit->y = 45;
  action_start(probe, a, &tas_exe_act_atnormal, &tas_exe_eff_normalat);
  EXPECT_EQ(frames_to_answer(), 1);
  EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
  (void)b;
}

TEST_F(Melee, OneBlowDrawsInAFixedOrder) {
  make_player();
  player_unit->x = 60;
  player_unit->y = 45;
  Unit* a = make_monster(1, 30, 25);
  Unit* b = make_monster(1, 31, 25);
  for (Unit* u : {a, b})
    for (int k = 0; k < ABILITY_SLOTS; k++) u->abilities[k] = 0;
  a->dir[0] = {1, 0};
  a->hit = 100;
  b->evasion = 0;
  a->attack = 10;
  b->hp = b->max_hp = 500;
  // Hit roll, the formula's random part, critical, guard, 17 on-hit, 15 counter and 2 sleep rolls.
  SeedRandom(3);
  for (int i = 0; i < 1 + 1 + 1 + 1 + 17 + 15 + 2; i++) random_next();
  const uint32_t next = random_next();
  SeedRandom(3);
  action_start(probe, a, &tas_exe_act_atnormal, &tas_exe_eff_normalat);
  ASSERT_EQ(frames_to_answer(), 1);
  EXPECT_LT(b->hp, 500);
  EXPECT_EQ(random_next(), next);
}

}  // namespace
