// The normal attack under a probe parent: the swing takes its frames in sight and one frame out
// of it, one blow makes its draws in a fixed order, the blows find their targets in a fixed order
// of directions, and the melee hit works out its damage and starts its on-hit and counter effects.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "actions/action.h"
#include "action_probe.h"
#include "core/task.h"
#include "data/monster_table.h"
#include "core/random.h"
#include "core/task_types.h"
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

namespace {

using Steps = std::vector<std::pair<int, int>>;

// The player at (30, 25) in the room, facing right, with no abilities, a sure hit and 10 MP;
// the blows carry an effect that only records whom it reached.
class NormalAttack : public KillingProbeFixture {
 protected:
  void SetUp() override {
    KillingProbeFixture::SetUp();
    frame_step = 1;
    a = player_unit;
    for (int k = 0; k < ABILITY_SLOTS; k++) a->abilities[k] = 0;
    place(a, 30, 25);
    a->slot = 0;
    a->dir[0] = {1, 0};
    a->hit = 100;
    a->mp = 10;
  }
  Unit* foe(int x, int y, int row = 1) {
    Unit* u = make_monster(row, x, y);
    u->evasion = 0;
    return u;
  }
  // Swings once; the steps from the attacker to each unit reached, in the order struck.
  Steps swing() {
    action_start(probe, a, &tas_exe_act_atnormal, &recorder);
    for (int i = 0; i < 100 && replies.empty(); i++) task_run_frame();
    EXPECT_EQ(replies, std::vector<int>{REPLY_TURN_SPENT});
    Steps steps;
    for (const RecordedHit& h : hits) steps.push_back({h.target->x - a->x, h.target->y - a->y});
    return steps;
  }
  Unit* a = nullptr;
};

TEST_F(NormalAttack, TheBlowsGoFrontFirstThenBesideItThenRound) {
  // Every neighbour holds a monster. Three-way (95) adds the two cells beside the front; all-round
  // (190) adds them and then the two sides, the two back diagonals and the back:
  // facing (1, 0): front (1,0); beside (fx,1) (fx,-1) = (1,1) (1,-1); then (0,-fx) (0,fx) (-fx,1)
  //   (-fx,-1) (-fx,0) = (0,-1) (0,1) (-1,1) (-1,-1) (-1,0).
  // facing (1, 1): front; beside (0,fy) (fx,0) = (0,1) (1,0); then (fx,-fy) (-fx,fy) (0,-fy) (-fx,0)
  //   (-fx,-fy) = (1,-1) (-1,1) (0,-1) (-1,0) (-1,-1).
  // facing (0, -1): front; beside (1,fy) (-1,fy) = (1,-1) (-1,-1); then (-fy,0) (fy,0) (1,-fy)
  //   (-1,-fy) (0,-fy) = (1,0) (-1,0) (1,1) (-1,1) (0,1).
  struct Case {
    int ability;
    Direction facing;
    Steps order;
  };
  const Case cases[] = {
      {0, {1, 0}, {{1, 0}}},
      {95, {-1, 0}, {{-1, 0}, {-1, 1}, {-1, -1}}},
      {95, {0, 1}, {{0, 1}, {1, 1}, {-1, 1}}},
      {190, {1, 0}, {{1, 0}, {1, 1}, {1, -1}, {0, -1}, {0, 1}, {-1, 1}, {-1, -1}, {-1, 0}}},
      {190, {1, 1}, {{1, 1}, {0, 1}, {1, 0}, {1, -1}, {-1, 1}, {0, -1}, {-1, 0}, {-1, -1}}},
      {190, {0, -1}, {{0, -1}, {1, -1}, {-1, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ability);
    reset();
    if (c.ability) a->abilities[c.ability] = 1;
    a->dir[0] = c.facing;
    for (int dx = -1; dx <= 1; dx++)
      for (int dy = -1; dy <= 1; dy++)
        if (dx || dy) foe(30 + dx, 25 + dy);
    EXPECT_EQ(swing(), c.order);
    EXPECT_EQ(a->mp, 10) << "blows at neighbours cost nothing";
  }
}

TEST_F(NormalAttack, CornersAndTheFarBlow) {
  // From (30, 25). A plain diagonal blow needs its cell and both corner cells open; three-way,
  // reach (96) and all-round need only the cell itself. With reach, an open empty cell lets the
  // blow go one cell further for 4 MP (at least 4 needed), paid once however many far blows land,
  // when that further cell is open too; a neighbour is struck instead of the unit behind it, and a
  // wall in the first cell stops all.
  struct Case {
    const char* what;
    std::vector<int> abilities;
    Direction facing;
    int mp;
    Steps walls;  // cells made wall, as steps from the attacker
    Steps foes;
    Steps struck;
    int mp_after;
  };
  const Case cases[] = {
      {"a plain diagonal never cuts a corner", {}, {1, 1}, 10, {{1, 0}}, {{1, 1}}, {}, 10},
      {"nor past the other corner", {}, {1, 1}, 10, {{0, 1}}, {{1, 1}}, {}, 10},
      {"an open diagonal is struck", {}, {1, 1}, 10, {}, {{1, 1}}, {{1, 1}}, 10},
      {"three-way ignores the corner", {95}, {1, 1}, 10, {{1, 0}}, {{1, 1}}, {{1, 1}}, 10},
      {"all-round ignores the corner", {190}, {1, 1}, 10, {{1, 0}}, {{1, 1}}, {{1, 1}}, 10},
      {"reach ignores the corner", {96}, {1, 1}, 10, {{1, 0}}, {{1, 1}}, {{1, 1}}, 10},
      {"reach past a corner to two cells", {96}, {1, 1}, 10, {{1, 0}}, {{2, 2}}, {{2, 2}}, 6},
      {"reach needs 4 MP", {96}, {1, 0}, 3, {}, {{2, 0}}, {}, 3},
      {"reach with exactly 4 MP", {96}, {1, 0}, 4, {}, {{2, 0}}, {{2, 0}}, 0},
      {"a wall in the first cell stops the reach", {96}, {1, 0}, 10, {{1, 0}}, {{2, 0}}, {}, 10},
      {"the neighbour shields the unit behind it", {96}, {1, 0}, 10, {}, {{1, 0}, {2, 0}}, {{1, 0}}, 10},
      {"three far blows cost 4 MP once", {95, 96}, {1, 0}, 10, {}, {{2, 0}, {2, 2}, {2, -2}},
       {{2, 0}, {2, 2}, {2, -2}}, 6},
      {"a near and a far blow cost 4 MP", {95, 96}, {1, 0}, 10, {}, {{1, 0}, {2, 2}}, {{1, 0}, {2, 2}}, 6},
      // A monster that walks through walls, standing inside one, is out of reach, unless the
      // attacker strikes through walls (99).
      {"a unit inside the wall ahead", {}, {1, 0}, 10, {{1, 0}}, {{1, 0}}, {}, 10},
      {"struck through the wall", {99}, {1, 0}, 10, {{1, 0}}, {{1, 0}}, {{1, 0}}, 10},
      {"a unit inside the wall two cells away", {96}, {1, 0}, 10, {{2, 0}}, {{2, 0}}, {}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    for (int id : c.abilities) a->abilities[id] = 1;
    a->dir[0] = c.facing;
    a->mp = c.mp;
    for (const auto& w : c.walls) map_set_tile(30 + w.first, 25 + w.second, TERRAIN_WALL);
    for (const auto& f : c.foes) foe(30 + f.first, 25 + f.second);
    EXPECT_EQ(swing(), c.struck);
    EXPECT_EQ(a->mp, c.mp_after);
  }
}

TEST_F(NormalAttack, APeacefulShopkeeperIsSparedUnlessThePlayerIsBerserk) {
  // A three-way blow facing right with a monster in front and a shop keeper at (1, -1): the keeper
  // (row 152) or the sister (153) is left out while peaceful, unless the player is berserk (156).
  struct Case {
    int row;
    bool hostile;
    bool berserk;
    Steps struck;
  };
  const Case cases[] = {
      {MONSTER_SHOPKEEPER, false, false, {{1, 0}}},
      {MONSTER_SHOPKEEPER, true, false, {{1, 0}, {1, -1}}},
      {MONSTER_SHOPKEEPER, false, true, {{1, 0}, {1, -1}}},
      {MONSTER_SHOP_SISTER, false, false, {{1, 0}}},
      {MONSTER_SHOP_SISTER, true, false, {{1, 0}, {1, -1}}},
      {MONSTER_SHOP_SISTER, false, true, {{1, 0}, {1, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << " hostile " << c.hostile << " berserk " << c.berserk);
    reset();
    a->abilities[95] = 1;
    if (c.berserk) a->abilities[ABIL_BERSERK] = 1;
    shop_state.shopkeeper_hostile = c.row == MONSTER_SHOPKEEPER && c.hostile;
    shop_state.shop_sister_hostile = c.row == MONSTER_SHOP_SISTER && c.hostile;
    foe(31, 25);
    foe(31, 24, c.row);
    EXPECT_EQ(swing(), c.struck);
  }
}

TEST_F(NormalAttack, WallBreakingOpensTheWallAheadOnlyWhenNothingIsStruck) {
  // With 188, a blow that strikes nobody turns a wall or wall face straight ahead into corridor
  // (terrain 5); not on a diagonal, not when a unit was struck, not outside x 10..70, y 10..48.
  struct Case {
    const char* what;
    bool breaker;
    int x;  // the attacker's column on row 25
    Direction facing;
    int terrain;    // laid on the cell ahead
    bool foe_beside;  // a three-way blow strikes a monster at (1, 1)
    int after;
  };
  const Case cases[] = {
      {"a wall ahead", true, 30, {1, 0}, TERRAIN_WALL, false, TERRAIN_CORRIDOR},
      {"a wall face ahead", true, 30, {-1, 0}, TERRAIN_WALL_FACE, false, TERRAIN_CORRIDOR},
      {"a wall above", true, 30, {0, -1}, TERRAIN_WALL, false, TERRAIN_CORRIDOR},
      {"without the ability", false, 30, {1, 0}, TERRAIN_WALL, false, TERRAIN_WALL},
      {"on a diagonal", true, 30, {1, 1}, TERRAIN_WALL, false, TERRAIN_WALL},
      {"a unit was struck", true, 30, {1, 0}, TERRAIN_WALL, true, TERRAIN_WALL},
      {"the edge column 71", true, 70, {1, 0}, TERRAIN_WALL, false, TERRAIN_WALL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    if (c.breaker) a->abilities[188] = 1;
    if (c.foe_beside) a->abilities[95] = 1;
    for (int x = 41; x <= 70; x++) map_set_tile(x, 25, TERRAIN_CORRIDOR);
    place(a, c.x, 25);
    a->dir[0] = c.facing;
    const int wx = c.x + c.facing.dx, wy = 25 + c.facing.dy;
    map_set_tile(wx, wy, c.terrain);
    ASSERT_TRUE(map_terrain(wx, wy) == TERRAIN_WALL || map_terrain(wx, wy) == TERRAIN_WALL_FACE);
    if (c.foe_beside) foe(c.x + 1, 26);
    swing();
    if (c.after == TERRAIN_CORRIDOR)
      EXPECT_EQ(map_terrain(wx, wy), TERRAIN_CORRIDOR);
    else
      EXPECT_NE(map_terrain(wx, wy), TERRAIN_CORRIDOR);
  }
}

// ---- the melee hit ----------------------------------------------------------------------------

// Two monsters with no abilities side by side, the attacker at (30, 25) with attack 4 and the
// target at (31, 25) with 999 HP (the most a unit holds), the player away. Between monsters no defence applies, so the
// blow's formula gives the attack, 4, plus a random part up to 4 / 5 = 0: exactly 4.
// A parent that records answers but, unlike a real one, keeps the answering hit alive, so that a
// test can look at the child effects the hit started.
int holding_message(TaskMsg* msg) {
  replies.push_back(msg->code);
  return 0;
}
const TaskType holding_probe = {1, nullptr, nullptr, nullptr, holding_message, "holding probe"};

class MeleeHit : public KillingProbeFixture {
 protected:
  void SetUp() override {
    KillingProbeFixture::SetUp();
    holder = task_create(nullptr, &holding_probe, TASK_PASSIVE, nullptr, 0);
    player_away();
    u = make_monster(1, 30, 25);
    t = make_monster(1, 31, 25);
    for (Unit* m : {u, t}) {
      for (int k = 0; k < ABILITY_SLOTS; k++) m->abilities[k] = 0;
      m->colour = 0;
      m->hp = m->max_hp = 999;
      m->mp = 0;
      m->max_mp = 50;
    }
    u->attack = 4;
    t->attack = 4;
  }
  // The target replaced by a fresh monster of the row on the same cell, with 999 HP.
  void target_of_row(int row) {
    unit_grid_remove(t);
    t = make_monster(row, 31, 25);
    for (int k = 0; k < ABILITY_SLOTS; k++) t->abilities[k] = 0;
    t->colour = 0;
    t->hp = t->max_hp = 999;
  }
  void TearDown() override {
    task_kill(holder);
    KillingProbeFixture::TearDown();
  }
  Task* strike() {
    return effect_apply(holder, &tas_exe_eff_normalat, u, t, nullptr, ACT_EFFECT_DONE, t->x - u->x, t->y - u->y);
  }
  int damage_dealt() { return 999 - t->hp; }
  Task* holder = nullptr;
  Unit* u = nullptr;
  Unit* t = nullptr;
};

// A seed under which the blow's third draw (after the formula's random part and the critical
// roll), the vital strike's 0..3, gives zero or not.
int seed_for_vital_draw(bool zero) {
  for (int seed = 1;; seed++) {
    SeedRandom(seed);
    random_next();
    random_next();
    const int draw = random_between(0, 3);
    if ((draw == 0) == zero) return seed;
  }
}

TEST_F(MeleeHit, CriticalsSlayersFixedResultsAndTheGuard) {
  // A critical multiplies by 3 / 2 (4 -> 6); the slayers then add +5 (tree, stone, dragon) or +10
  // (undead) on top of their critical; the fixed results 999 (shopkeeper slayer on a shopkeeper)
  // and 1 (soft bodies, damage one) override all that; the guard (52 as a percent, or 53 against a
  // blue attacker) halves last, toward zero.
  struct Case {
    const char* what;
    std::function<void(Unit* u, Unit* t)> set;
    int damage;
  };
  const Case cases[] = {
      {"a plain blow", [](Unit*, Unit*) {}, 4},
      {"stored power", [](Unit* u, Unit*) { u->abilities[ABIL_STORED_POWER] = 2; }, 6},
      {"critical rate 100", [](Unit* u, Unit*) { u->abilities[21] = 100; }, 6},
      {"tree slayer on a tree: 6 + 5", [](Unit* u, Unit* t) { u->abilities[23] = t->abilities[140] = 1; }, 11},
      {"stone breaker on a stone", [](Unit* u, Unit* t) { u->abilities[30] = t->abilities[142] = 1; }, 11},
      {"dragon slayer on a dragon", [](Unit* u, Unit* t) { u->abilities[28] = t->abilities[143] = 1; }, 11},
      {"undead slayer on the undead: 6 + 10",
       [](Unit* u, Unit* t) { u->abilities[29] = t->abilities[ABIL_UNDEAD] = 1; }, 16},
      {"tree slayer on a stone", [](Unit* u, Unit* t) { u->abilities[23] = t->abilities[142] = 1; }, 4},
      {"red slayer on red", [](Unit* u, Unit* t) { u->abilities[26] = 1, t->colour = 1; }, 6},
      {"red slayer on blue", [](Unit* u, Unit* t) { u->abilities[26] = 1, t->colour = 2; }, 4},
      {"surprise on the paralysed", [](Unit* u, Unit* t) { u->abilities[31] = t->abilities[154] = 1; }, 6},
      {"surprise on the skill-sealed", [](Unit* u, Unit* t) { u->abilities[31] = t->abilities[172] = 1; }, 6},
      {"surprise on one asleep when struck",
       [](Unit* u, Unit* t) { u->abilities[31] = t->abilities[ABIL_SLEEP] = 1; }, 6},
      {"surprise on the wide awake", [](Unit* u, Unit*) { u->abilities[31] = 1; }, 4},
      {"shopkeeper slayer", [](Unit* u, Unit* t) { u->abilities[22] = t->abilities[139] = 1; }, 999},
      {"a critical cannot cut a soft body",
       [](Unit* u, Unit* t) { u->abilities[21] = 100, u->abilities[25] = t->abilities[137] = 1; }, 1},
      {"damage one after a slayer's critical",
       [](Unit* u, Unit* t) { u->abilities[23] = t->abilities[140] = u->abilities[24] = 1; }, 1},
      {"the guard", [](Unit*, Unit* t) { t->abilities[52] = 100; }, 2},
      {"the guard against blue", [](Unit* u, Unit* t) { t->abilities[53] = 1, u->colour = 2; }, 2},
      {"the blue guard against red", [](Unit* u, Unit* t) { t->abilities[53] = 1, u->colour = 1; }, 4},
      {"a critical guarded: 6 / 2", [](Unit* u, Unit* t) { u->abilities[21] = 100, t->abilities[52] = 100; }, 3},
      {"a tree slayer guarded: 11 / 2",
       [](Unit* u, Unit* t) { u->abilities[23] = t->abilities[140] = 1, t->abilities[52] = 100; }, 5},
      {"999 guarded: 499",
       [](Unit* u, Unit* t) { u->abilities[22] = t->abilities[139] = 1, t->abilities[52] = 100; }, 499},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    c.set(u, t);
    strike();
    EXPECT_EQ(damage_dealt(), c.damage);
  }
}

TEST_F(MeleeHit, StoredPowerIsSpentByEveryCritical) {
  // Each critical spends a charge of stored power; one critical by the rate with no charge left
  // spends nothing.
  u->abilities[ABIL_STORED_POWER] = 2;
  strike();
  EXPECT_EQ(u->abilities[ABIL_STORED_POWER], 1);
  strike();
  EXPECT_EQ(u->abilities[ABIL_STORED_POWER], 0);
  EXPECT_EQ(damage_dealt(), 12) << "two critical blows of 6";
  u->abilities[21] = 100;
  strike();
  EXPECT_EQ(u->abilities[ABIL_STORED_POWER], 0);
  EXPECT_EQ(damage_dealt(), 18);
}

TEST_F(MeleeHit, TheUniqueSlayerCountsCopiesOnlyUnderTheThirdRules) {
  struct Case {
    int row;
    int rules;
    int damage;
  };
  const Case cases[] = {
      {MONSTER_FIRST_UNIQUE, 1, 6},  {MONSTER_FIRST_UNIQUE, 3, 6}, {MONSTER_FIRST_COPY, 1, 4},
      {MONSTER_FIRST_COPY, 2, 4},    {MONSTER_FIRST_COPY, 3, 6},   {1, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " rules " << c.rules);
    reset();
    rules_version = c.rules;
    target_of_row(c.row);
    u->abilities[27] = 1;
    strike();
    EXPECT_EQ(damage_dealt(), c.damage);
  }
}

TEST_F(MeleeHit, TheVitalStrike) {
  // Vital strike draws 0..3 after the critical roll: 1, 2 or 3 deal exactly 1; 0 deals 999, but
  // only 1 to a unique or a boss's core. The shopkeeper slayer and damage one still override it,
  // and the guard halves 999 to 499.
  struct Case {
    const char* what;
    bool zero_draw;
    int row;
    std::function<void(Unit* u, Unit* t)> set;
    int damage;
  };
  const Case cases[] = {
      {"a zero draw", true, 1, [](Unit*, Unit*) {}, 999},
      {"another draw", false, 1, [](Unit*, Unit*) {}, 1},
      {"another draw, even after a critical", false, 1, [](Unit* u, Unit*) { u->abilities[21] = 100; }, 1},
      {"a zero draw on a unique", true, MONSTER_FIRST_UNIQUE, [](Unit*, Unit*) {}, 1},
      {"a zero draw on a dragon's core", true, MONSTER_ICE_DRAGON, [](Unit*, Unit*) {}, 1},
      {"a zero draw guarded", true, 1, [](Unit*, Unit* t) { t->abilities[52] = 100; }, 499},
      {"a zero draw, then damage one", true, 1, [](Unit* u, Unit*) { u->abilities[24] = 1; }, 1},
      {"another draw, then the shopkeeper slayer", false, 1,
       [](Unit* u, Unit* t) { u->abilities[22] = t->abilities[139] = 1; }, 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    if (c.row != 1) target_of_row(c.row);
    u->abilities[32] = 1;
    c.set(u, t);
    SeedRandom(seed_for_vital_draw(c.zero_draw));
    strike();
    EXPECT_EQ(damage_dealt(), c.damage);
  }
}

struct Started {
  const TaskType* type;
  Unit* user;
  Unit* target;
  bool operator==(const Started&) const = default;
};

// The child effects the hit started, in order; they stay its children until it is killed.
std::vector<Started> children_of(Task* hit) {
  std::vector<Started> out;
  for (int i = 0; hit && i < hit->children->count; i++) {
    Task* child = static_cast<Task*>(hit->children->items[i]);
    const EffectParams* e = work_as<EffectParams>(child);
    out.push_back({child->type, e->user, e->target});
  }
  return out;
}

TEST_F(MeleeHit, OnHitAndCounterEffects) {
  // A blow that reaches starts the attacker's on-hit effects (user the attacker), then the
  // target's counters with the roles swapped; an ability of 100 always passes its draw. Counters
  // other than the attacker's own sleep are skipped against an invisible attacker unless the
  // target sees the invisible (105) or its counter detection (49) unmasks the attacker first. The
  // magic counter needs 5 MP and costs 4. A diagonal past a wall corner starts nothing, yet the
  // attacker still regains HP (19).
  struct Case {
    const char* what;
    std::function<void(Unit* u, Unit* t)> set;
    std::vector<std::pair<const TaskType*, bool>> started;  // type, started by the attacker
  };
  const Case cases[] = {
      {"on-hit poison, the counter, counter poison",
       [](Unit* u, Unit* t) { u->abilities[1] = 100, t->abilities[54] = 50, t->abilities[34] = 100; },
       {{&tas_exe_eff_poison, true}, {&tas_exe_eff_hanngeki_2, false}, {&tas_exe_eff_poison, false}}},
      {"the magic counter with 5 MP", [](Unit*, Unit* t) { t->abilities[ABIL_MAGIC_COUNTER] = 1, t->mp = 5; },
       {{&tas_exe_eff_magiccounter_real, false}}},
      {"the magic counter with 4 MP", [](Unit*, Unit* t) { t->abilities[ABIL_MAGIC_COUNTER] = 1, t->mp = 4; }, {}},
      {"both sleeps", [](Unit* u, Unit* t) { u->abilities[3] = 100, t->abilities[36] = 100; },
       {{&tas_exe_eff_sleep, true}, {&tas_exe_eff_sleep, false}}},
      {"an invisible attacker meets only its own sleep",
       [](Unit* u, Unit* t) {
         u->abilities[ABIL_INVISIBLE] = 1, u->abilities[3] = 100;
         t->abilities[54] = 50, t->abilities[34] = 100, t->abilities[36] = 100;
         t->abilities[ABIL_MAGIC_COUNTER] = 1, t->mp = 9;
       },
       {{&tas_exe_eff_sleep, true}}},
      {"an invisible attacker seen",
       [](Unit* u, Unit* t) {
         u->abilities[ABIL_INVISIBLE] = 1;
         t->abilities[105] = 1, t->abilities[54] = 50, t->abilities[36] = 100;
       },
       {{&tas_exe_eff_hanngeki_2, false}, {&tas_exe_eff_sleep, false}}},
      {"an invisible attacker unmasked",
       [](Unit* u, Unit* t) { u->abilities[ABIL_INVISIBLE] = 1, t->abilities[49] = 1, t->abilities[54] = 50; },
       {{&tas_exe_eff_hanngeki_2, false}}},
      {"the enchantment first", [](Unit* u, Unit*) { u->abilities[ABIL_ENCHANT] = 2, u->enchant_skill = 2, u->abilities[1] = 100; },
       {{&tas_exe_eff_fire1, true}, {&tas_exe_eff_poison, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    c.set(u, t);
    const int mp = t->mp, enchant = u->abilities[ABIL_ENCHANT];
    Task* hit = strike();
    std::vector<Started> expected;
    bool magic_counter = false;
    for (const auto& s : c.started) {
      expected.push_back({s.first, s.second ? u : t, s.second ? t : u});
      magic_counter = magic_counter || s.first == &tas_exe_eff_magiccounter_real;
    }
    EXPECT_EQ(children_of(hit), expected);
    EXPECT_EQ(t->mp, magic_counter ? mp - 4 : mp);
    if (enchant) {
      EXPECT_EQ(u->abilities[ABIL_ENCHANT], enchant - 1) << "one charge spent";
    }
    EXPECT_EQ(replies, std::vector<int>{ACT_EFFECT_DONE}) << "one answer once every child answered";
    task_kill(hit);
  }
}

TEST_F(MeleeHit, ADiagonalPastAWallCornerStartsNothingButStillDrains) {
  // From (30, 25) to (31, 26) with a wall at (31, 25): the blow lands, but no on-hit effect nor
  // counter starts; the attacker still regains 7 HP (19) and 3 MP (20).
  place(t, 31, 26);
  map_set_tile(31, 25, TERRAIN_WALL);
  u->abilities[1] = 100;
  u->abilities[19] = 7;
  u->abilities[20] = 3;
  u->hp = 10;
  u->mp = 1;
  u->max_mp = 50;
  t->abilities[54] = 50;
  t->abilities[34] = 100;
  Task* hit = strike();
  EXPECT_EQ(damage_dealt(), 4);
  EXPECT_TRUE(children_of(hit).empty());
  task_kill(hit);
  EXPECT_EQ(u->hp, 17);
  EXPECT_EQ(u->mp, 4);
}

TEST_F(MeleeHit, TheCounterStrikesOnlyWhileTheAttackerStandsWhereItStruckFrom) {
  // The countering unit C at (31, 25) answers a blow struck in direction (1, 0) (or (1, 1) from
  // (30, 24)). The percentage counter deals C's 50 % of what the attacker's blow would deal C
  // now: 4 * 50 / 100 = 2. The magic counter deals C's magic attack 5 * 0.6 = 3 (its random part
  // is up to 3 / 5 = 0). Nothing lands when the attacker was knocked away, when a wall cuts the
  // diagonal's corner, or (as 0) when the attacker is invincible; an answer comes in every case.
  struct Case {
    const char* what;
    const TaskType* counter;
    int ax, ay;     // where the attacker stands when the counter comes
    int dx, dy;     // the blow's direction
    bool corner_wall;  // a wall at (30, 25)
    bool invincible;
    int damage;
  };
  const Case cases[] = {
      {"in place", &tas_exe_eff_hanngeki_2, 30, 25, 1, 0, false, false, 2},
      {"knocked back a cell", &tas_exe_eff_hanngeki_2, 29, 25, 1, 0, false, false, 0},
      {"invincible", &tas_exe_eff_hanngeki_2, 30, 25, 1, 0, false, true, 0},
      {"on an open diagonal", &tas_exe_eff_hanngeki_2, 30, 24, 1, 1, false, false, 2},
      {"past a wall corner", &tas_exe_eff_hanngeki_2, 30, 24, 1, 1, true, false, 0},
      {"magic, in place", &tas_exe_eff_magiccounter_real, 30, 25, 1, 0, false, false, 3},
      {"magic, warped away", &tas_exe_eff_magiccounter_real, 25, 22, 1, 0, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    Unit* attacker = u;
    Unit* counter = t;
    counter->abilities[54] = 50;
    counter->magic_attack = 5;
    place(attacker, c.ax, c.ay);
    if (c.corner_wall) map_set_tile(30, 25, TERRAIN_WALL);
    if (c.invincible) attacker->abilities[ABIL_INVINCIBLE] = 1;
    effect_apply(probe, c.counter, counter, attacker, nullptr, ACT_CHILD_EFFECT_DONE, c.dx, c.dy);
    EXPECT_EQ(999 - attacker->hp, c.damage);
    task_run_frame();
    EXPECT_EQ(replies, std::vector<int>{ACT_CHILD_EFFECT_DONE});
  }
}

}  // namespace
