// The protocol: how effect_apply treats its target (dragon limbs, defeated units, light walls,
// wake-up, shop hostility, charm), the wait task, the view and near boxes and the arrow shot
// types.
#include "actions/action.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/task.h"
#include "core/task_types.h"
#include "data/monster_table.h"
#include "files/settings.h"
#include "../dungeon/dungeon_fixture.h"

namespace {

// One reply as the probe got it. The sender is kept only to be compared with the pointer a start
// call returned, since its task may already be over, and it is null when no task was started.
struct Answer {
  Task* sender;
  int code;
};
// The message handler and the effect's init are plain functions without access to the fixture, so
// both logs are file-wide; SetUp and apply() empty them.
std::vector<Answer> answers;
std::vector<EffectParams> applied;

// Leaves the sender alive, unlike the killing probe of action_probe.h, so that a task which
// answers on several frames can be watched doing so.
int probe_message(TaskMsg* msg) {
  answers.push_back({msg->sender, msg->code});
  return 0;
}
const TaskType probe_type = {1, nullptr, nullptr, nullptr, probe_message, "probe"};

// An effect that records what it was given and answers at once, as most effects do.
int recording_init(Task* task) {
  EffectParams* p = work_as<EffectParams>(task);
  // Copied by value, because the work block belongs to the task and the tests read the parameters
  // after the effect has answered.
  applied.push_back(*p);
  task_send(task, task->parent, p->done_code, nullptr, 0);
  return 0;
}
const TaskType recording_effect = {0, recording_init, nullptr, nullptr, nullptr, "recording effect"};

class Protocol : public DungeonFixture {
 protected:
  // The task system must be set up before the probe is created in it. A frame_step of 1 lets a
  // wait lose one frame per scheduler frame.
  void SetUp() override {
    DungeonFixture::SetUp();
    task_system_init();
    probe = task_create(nullptr, &probe_type, TASK_PASSIVE, nullptr, 0);
    answers.clear();
    applied.clear();
    make_player();
    frame_step = 1;
  }
  void TearDown() override {
    task_kill(probe);
    task_run_frame();
    // frame_step is global and the wait test raises it to 2; without this the change would reach
    // tests that never set it.
    frame_step = 1;
    DungeonFixture::TearDown();
  }

  // Empties both logs first, so the sizes a test checks count this call alone. The closing 1 and
  // -1 are the direction that must arrive as dx and dy. Returns null when no effect task was
  // started.
  Task* apply(Unit* user, Unit* target, const TaskType* effect = &recording_effect) {
    answers.clear();
    applied.clear();
    return effect_apply(probe, effect, user, target, nullptr, ACT_EFFECT_DONE, 1, -1);
  }

  Task* probe = nullptr;
};

TEST_F(Protocol, EffectsOnADragonLimbLandOnItsCore) {
  struct Case {
    const char* name;
    int limb;
    int core;  // the core put on the floor, or -1
    bool lands_on_core;
  };
  const Case cases[] = {
      {"ice limb 156", 156, MONSTER_ICE_DRAGON, true},
      {"ice limb 157", 157, MONSTER_ICE_DRAGON, true},
      {"fire limb 159", 159, MONSTER_FIRE_DRAGON, true},
      {"fire limb 160", 160, MONSTER_FIRE_DRAGON, true},
      {"no core on the floor", 160, -1, false},
      {"the other dragon's core", 156, MONSTER_FIRE_DRAGON, false},
  };
  for (const Case& c : cases) {
    // Each case needs fresh lists: a core left by an earlier case would still be found by "no core
    // on the floor". The player goes with the lists and has to be made again.
    unit_lists_destroy();
    unit_lists_create();
    make_player();
    Unit* core = c.core >= 0 ? make_monster(c.core, 30, 25) : nullptr;
    Unit* limb = make_monster(c.limb, 31, 25);
    apply(player_unit, limb);
    ASSERT_EQ(applied.size(), 1u) << c.name;
    // A limb passes the effect on only to the core of its own dragon. Limb 156 belongs to the ice
    // dragon, so with just a fire core present the effect stays on the limb.
    EXPECT_EQ(applied[0].target, c.lands_on_core ? core : limb) << c.name;
    EXPECT_EQ(applied[0].user, player_unit);
    EXPECT_EQ(applied[0].dx, 1);
    EXPECT_EQ(applied[0].dy, -1);
    EXPECT_TRUE(unit_is_dragon_part(limb));
  }
  EXPECT_FALSE(unit_is_dragon_part(player_unit));
}

TEST_F(Protocol, TheEffectAnswersInsideTheCall) {
  Unit* monster = make_monster(1, 30, 25);
  Task* effect = apply(player_unit, monster);
  ASSERT_NE(effect, nullptr);
  // No frame has run since apply(), so the answer must have been sent from the effect's init,
  // before effect_apply returned.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].code, ACT_EFFECT_DONE);
  EXPECT_EQ(answers[0].sender, effect);

  monster->defeated = 1;
  EXPECT_EQ(apply(player_unit, monster), nullptr);
  EXPECT_TRUE(applied.empty()) << "a defeated unit gets no effect";
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].code, ACT_EFFECT_DONE);
  // The parent still gets its done code, or it would wait for an answer that cannot come. A parent
  // must therefore accept a null sender and test it before killing.
  EXPECT_EQ(answers[0].sender, nullptr);
}

TEST_F(Protocol, ALightWallStopsAllButTheExemptEffects) {
  Unit* monster = make_monster(1, 30, 25);
  // Two charges, traced through the test: the player's effect takes 2 to 1, the bomb leaves 1, the
  // monster's own effect takes 1 to 0, and the last one finds no wall and lands.
  monster->abilities[ABIL_LIGHT_WALL] = 2;
  EXPECT_EQ(apply(player_unit, monster), nullptr);
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(monster->abilities[ABIL_LIGHT_WALL], 1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].code, ACT_EFFECT_DONE);

  apply(player_unit, monster, &tas_exe_eff_bomb);
  EXPECT_EQ(monster->abilities[ABIL_LIGHT_WALL], 1) << "the bomb is exempt";

  apply(monster, monster);
  EXPECT_EQ(monster->abilities[ABIL_LIGHT_WALL], 0) << "a heal or buff on oneself is stopped too";
  EXPECT_TRUE(applied.empty());
  apply(monster, monster);
  EXPECT_EQ(applied.size(), 1u) << "the wall is gone";
}

TEST_F(Protocol, TheTargetWakesAndThePlayersBlowsTurnShopsAndCharmedAllies) {
  Unit* keeper = make_monster(MONSTER_SHOPKEEPER, 30, 25);
  Unit* sister = make_monster(MONSTER_SHOP_SISTER, 31, 25);
  Unit* other = make_monster(1, 32, 25);
  // The monster strikes first, while both flags are still 0, so a flag set by any user at all
  // would show here.
  apply(other, keeper);
  apply(other, sister);
  EXPECT_EQ(shop_state.shopkeeper_hostile, 0) << "a monster's blow does not anger the shop";
  EXPECT_EQ(shop_state.shop_sister_hostile, 0);
  apply(player_unit, keeper);
  EXPECT_EQ(shop_state.shopkeeper_hostile, 1);
  EXPECT_EQ(shop_state.shop_sister_hostile, 0);
  apply(player_unit, sister);
  EXPECT_EQ(shop_state.shop_sister_hostile, 1);

  other->abilities[ABIL_CHARM] = 5;
  other->abilities[ABIL_SLEEP] = 3;
  apply(keeper, other);
  EXPECT_EQ(other->abilities[ABIL_CHARM], 5);
  // Waking does not depend on who strikes, while charm does: the keeper's effect ends the sleep
  // and sets woken but leaves charm at 5, and only the player's effect clears it.
  EXPECT_EQ(other->abilities[ABIL_SLEEP], 0);
  EXPECT_EQ(other->woken, 1);
  apply(player_unit, other);
  EXPECT_EQ(other->abilities[ABIL_CHARM], 0) << "the charmed ally the player strikes turns back";
}

TEST_F(Protocol, TheWaitAnswersEveryFrameOnceItsFramesAreOver) {
  // Each scheduler frame takes 2 off the wait: 5, 3, 1, -1. A remainder of 1 does not count as
  // over, so the second frame is still silent.
  frame_step = 2;
  answers.clear();
  Task* wait = wait_start(probe, 5, 28);
  std::vector<int> frames_with_answer;
  for (int frame = 1; frame <= 5; frame++) {
    size_t before = answers.size();
    task_run_frame();
    if (answers.size() > before) frames_with_answer.push_back(frame);
  }
  EXPECT_EQ(frames_with_answer, (std::vector<int>{3, 4, 5})) << "5 - 2 - 2 - 2 < 1 on the third frame";
  EXPECT_EQ(answers.back().sender, wait);
  EXPECT_EQ(answers.back().code, 28);
  // The wait does not end itself after answering; it repeats its code every frame until its parent
  // kills it.
  task_kill(wait);
  answers.clear();
  task_run_frame();
  EXPECT_TRUE(answers.empty());

  Task* now = wait_start(probe, 0, 24);
  ASSERT_EQ(answers.size(), 1u) << "a wait of no frames answers from its init";
  EXPECT_EQ(answers[0].sender, now);
  task_kill(now);
}

TEST_F(Protocol, ViewAndNearBoxes) {
  struct Case {
    const char* where;
    int px, py;  // the player
    int x, y;    // the cell looked at
    bool in_view, near;
  };
  for (int x = 45; x <= 60; x++) map_set_tile(x, 25, TERRAIN_CORRIDOR);
  // The room spans x 20 to 40 and y 20 to 30. There the view box adds 2 cells on each side and the
  // near box 1; in a corridor they reach 2 cells and 1 cell around the player.
  const Case cases[] = {
      {"corridor, two cells away", 50, 25, 52, 25, true, false},
      {"corridor, three cells away", 50, 25, 53, 25, false, false},
      {"corridor, diagonal neighbour", 50, 25, 49, 24, true, true},
      {"corridor, corner of the 5 x 5", 50, 25, 48, 27, true, false},
      {"room, its edge widened by 1", 21, 21, 19, 31, true, true},
      {"room, widened by 2", 21, 21, 18, 32, true, false},
      {"room, 3 cells outside", 21, 21, 43, 25, false, false},
      {"room, the far corner inside", 21, 21, 40, 30, true, true},
  };
  for (const Case& c : cases) {
    player_unit->x = c.px;
    player_unit->y = c.py;
    // view_wait_frames hands back the given count in view and 1 out of view, so passing 5 tells
    // the two apart.
    EXPECT_EQ(view_wait_frames(5, nullptr, c.x, c.y), c.in_view ? 5 : 1) << c.where;
    EXPECT_EQ(in_near_box(c.x, c.y), c.near) << c.where;
  }
  // The unit stands 3 cells from the player, out of corridor view, while the cell passed is the
  // player's own. A result of 10 would mean that the cell had been used.
  Unit* far = make_monster(1, 53, 25);
  player_unit->x = 50;
  player_unit->y = 25;
  EXPECT_EQ(view_wait_frames(10, far, 50, 25), 1) << "a given unit's cell counts, not the cell";
}

TEST_F(Protocol, ArrowShotTypes) {
  struct Case {
    int kind;
    const TaskType* plain;
    const TaskType* pierces;
  };
  // Kind 163 pierces even without the flag, and 165 keeps its fire type in both columns. Kinds 159
  // and 166 lie just outside the range and give null.
  const Case cases[] = {
      {160, &tas_exe_act_itemthrow, &tas_exe_act_kantu_itemthrow},
      {162, &tas_exe_act_itemthrow, &tas_exe_act_kantu_itemthrow},
      {163, &tas_exe_act_kantu_itemthrow, &tas_exe_act_kantu_itemthrow},
      {164, &tas_exe_act_itemthrow, &tas_exe_act_kantu_itemthrow},
      {165, &tas_exe_act_firearrow_itemthrow, &tas_exe_act_firearrow_kantu_itemthrow},
      {159, nullptr, nullptr},
      {166, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(arrow_shot_type(c.kind, false), c.plain) << c.kind;
    EXPECT_EQ(arrow_shot_type(c.kind, true), c.pierces) << c.kind;
  }
  FloorObject* grass = item_create(40);
  EXPECT_EQ(action_start_arrow_shot(probe, grass, player_unit), nullptr);
  // The refused shot leaves the object with its caller, and it was never put on the floor list, so
  // the test frees it.
  floor_object_free(grass);
}

// The checks sit in the init because the action's parameters must be complete by then: actor and
// effect filled in, no target list and nothing pending.
int copied_actor_init(Task* task) {
  ActionParams* a = work_as<ActionParams>(task);
  EXPECT_EQ(a->actor, player_unit);
  EXPECT_EQ(a->effect, &recording_effect);
  EXPECT_EQ(a->targets, nullptr);
  EXPECT_EQ(a->pending, 0);
  task_send(task, task->parent, REPLY_TURN_SPENT, nullptr, 0);
  return 0;
}
const TaskType copied_actor = {0, copied_actor_init, nullptr, nullptr, nullptr, "copied actor"};

TEST_F(Protocol, ActionStartHandsActorAndEffectToTheAction) {
  answers.clear();
  Task* action = action_start(probe, player_unit, &copied_actor, &recording_effect);
  // Also proves that the init ran at all; otherwise its checks would be skipped and the test would
  // pass without them.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].sender, action);
  EXPECT_EQ(answers[0].code, REPLY_TURN_SPENT);
}

}  // namespace
