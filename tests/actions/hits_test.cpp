// Missile hits, the random pools, explosion damage and MP damage, each started through
// effect_apply under a probe parent.
#include "actions/hits.h"

#include <gtest/gtest.h>

#include <vector>

#include "actions/action.h"
#include "core/random.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/monster_table.h"
#include "../dungeon/dungeon_fixture.h"

namespace {

// Fixture for effects that hit or drain a unit. Each test passes `probe` to `effect_apply` as the
// parent task, and the codes sent back to it collect in `answers`. Those codes add up until a test
// clears them, so a test that checks the whole vector must know how many effects it has started.
class Hits : public ProbeFixture {
 protected:
  // A plain monster with no abilities, so that no resistance or barrier gets in the way.
  Unit* plain_monster(int x, int y, int hp = 500) {
    // The abilities are wiped after `make_monster` has filled in the row. `hp` and `max_hp` are
    // set together, so the expected damage can be read straight from `hp`, and the shield is
    // zeroed because it would absorb part of a hit.
    Unit* m = make_monster(1, x, y);
    for (int k = 0; k < ABILITY_SLOTS; k++) m->abilities[k] = 0;
    m->hp = m->max_hp = hp;
    m->shield = 0;
    return m;
  }
  // Draws `n` numbers from a copy of the generator's course: the value of the next one after them.
  static uint32_t raw_after(int seed, int n) {
    // Reseeding a second time puts the generator back at the start of the same course. An effect
    // run afterwards therefore uses up the numbers skipped here, and if the next `random_next()`
    // equals the returned value, the effect drew exactly `n` numbers.
    SeedRandom(seed);
    for (int i = 0; i < n; i++) random_next();
    uint32_t next = random_next();
    SeedRandom(seed);
    return next;
  }
};

TEST_F(Hits, MissileHitsDamageAndAnswer) {
  const TaskType* types[] = {&tas_exe_eff_throwitem,  &tas_exe_eff_puti_arrow,  &tas_exe_eff_normal_arrow,
                             &tas_exe_eff_silver_arrow, &tas_exe_eff_iron_arrow, &tas_exe_eff_pentration_arrow};
  player_unit->ranged_attack = player_unit->attack = 40;
  for (const TaskType* type : types) {
    SCOPED_TRACE(type->name);
    Unit* m = plain_monster(25, 25);
    answers.clear();
    effect_apply(probe, type, player_unit, m, nullptr, ACT_EFFECT_DONE, 1, 0);
    EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
    EXPECT_LT(m->hp, 500);
    EXPECT_TRUE(m->damaged);
    // The next round puts its monster on the same square, so this one is retired and taken off the
    // unit grid first.
    m->defeated = 1;
    unit_grid_remove(m);
  }
}

TEST_F(Hits, TheSureKillUniqueDeals999EvenToTheInvincible) {
  // With 900 HP the monster would fall to a damage of 999, but only if invincibility is bypassed.
  // The first throw shows that the ability does protect it from an ordinary item.
  Unit* m = plain_monster(25, 25, 900);
  m->abilities[ABIL_INVINCIBLE] = 5;
  FloorObject* plain = item_create(0);
  effect_apply(probe, &tas_exe_eff_throwitem, player_unit, m, plain, ACT_EFFECT_DONE, 1, 0);
  EXPECT_FALSE(m->defeated) << "a plain item does not kill";
  FloorObject* unique = item_create(0);
  // The sure kill is recognised by the item's rarity and unique index together; the kind is the
  // same 0 as the plain item's.
  unique->item->rarity = 2;
  unique->item->unique_index = 25;
  effect_apply(probe, &tas_exe_eff_throwitem, player_unit, m, unique, ACT_EFFECT_DONE, 1, 0);
  EXPECT_TRUE(m->defeated);
  EXPECT_EQ(answers, (std::vector<int>{ACT_EFFECT_DONE, ACT_EFFECT_DONE}));
  // The effect does not take over the thrown item, so both are still owned and freed here.
  floor_object_free(plain);
  floor_object_free(unique);
}

TEST_F(Hits, RottenFoodWithAnIronStomachDrawsNothing) {
  player_unit->player->base_abilities[111] = 1;
  player_unit->abilities[111] = 1;
  // With `n` = 0 this is the very first number after seeding with 5, so a single draw inside the
  // effect would make the last check fail.
  const uint32_t next = raw_after(5, 0);
  effect_apply(probe, &tas_exe_eff_eat_bad, player_unit, player_unit, nullptr, ACT_EFFECT_DONE, 0, 0);
  EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
  EXPECT_EQ(random_next(), next);
}

// Each pool draws once and answers its parent once, through the child it drew, whatever the
// child is (built or not yet).
TEST_F(Hits, PoolsAnswerOnceThroughTheirChild) {
  const TaskType* pools[] = {&tas_exe_eff_panic, &tas_exe_eff_status_arrow, &tas_exe_eff_status_down_rand,
                             &tas_exe_eff_eat_bad};
  for (const TaskType* pool : pools) {
    for (int seed = 1; seed <= 12; seed++) {
      SCOPED_TRACE(testing::Message() << pool->name << " seed " << seed);
      Unit* m = plain_monster(30, 25);
      SeedRandom(seed);
      answers.clear();
      effect_apply(probe, pool, player_unit, m, nullptr, ACT_EFFECT_DONE, 1, 0);
      // A child may finish within `effect_apply` or need some frames to run. The loop allows 40
      // frames and stops as soon as an answer arrives.
      for (int f = 0; f < 40 && answers.empty(); f++) task_run_frame();
      EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
      unit_grid_remove(m);
      m->defeated = 1;
    }
  }
}

TEST_F(Hits, TheChaosPoolCanDrawTheWeakeningPoolWhichDrawsAgain) {
  ASSERT_EQ(chaos_pool[CHAOS_POOL_SIZE - 1], &tas_exe_eff_status_down_rand);
  // Looks for a seed whose first draw picks the last entry of the chaos pool, which is the
  // weakening pool. The search uses up a draw, but `raw_after` seeds again below, so the effect
  // starts from that same first draw.
  int seed = 1;
  for (;; seed++) {
    SeedRandom(seed);
    if (random_between(0, CHAOS_POOL_SIZE - 1) == CHAOS_POOL_SIZE - 1) break;
  }
  Unit* m = plain_monster(30, 25);
  const uint32_t next = raw_after(seed, 2);
  effect_apply(probe, &tas_exe_eff_panic, player_unit, m, nullptr, ACT_EFFECT_DONE, 1, 0);
  EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
  // The weakening effects draw nothing themselves.
  EXPECT_EQ(random_next(), next) << "one draw for the chaos pool, one for the weakening pool";
}

// The relay has `relay_child_done` as its one handler and the child has none, so neither does
// anything except in response to the messages sent by hand below.
const TaskType relaying = {0, nullptr, nullptr, nullptr, relay_child_done, "relaying"};
const TaskType idle_child = {0, nullptr, nullptr, nullptr, nullptr, "idle child"};

TEST_F(Hits, TheRelayKillsTheChildAndAnswersOnlyTo20) {
  EffectParams block{};
  // The done code differs from the `ACT_EFFECT_DONE` sent first, so the answer must come from the
  // parameter block and cannot be the child's code passed on.
  block.done_code = ACT_ROOM_EFFECT_DONE;
  Task* relay = task_create(probe, &relaying, TASK_PASSIVE, &block, sizeof block);
  Task* child = task_create(relay, &idle_child, TASK_PASSIVE, nullptr, 0);
  task_send(child, relay, ACT_EFFECT_DONE, nullptr, 0);
  EXPECT_TRUE(answers.empty());
  EXPECT_NE(child->state, TASK_DEAD);
  task_send(child, relay, REPLY_TURN_SPENT, nullptr, 0);
  EXPECT_EQ(child->state, TASK_DEAD);
  // A null sender is allowed: there is no child to kill, but the parent still gets its answer,
  // hence two codes in total.
  task_send(nullptr, relay, REPLY_TURN_SPENT, nullptr, 0);
  EXPECT_EQ(answers, (std::vector<int>{ACT_ROOM_EFFECT_DONE, ACT_ROOM_EFFECT_DONE}));
}

TEST_F(Hits, AnExplosionHurtsEachUnitOncePerWave) {
  Unit* m = plain_monster(25, 25);
  effect_apply(probe, &tas_exe_eff_bombin, nullptr, m, nullptr, ACT_ROOM_EFFECT_DONE, 0, 0);
  EXPECT_TRUE(m->defeated) << "999 without the player's blast experience";
  EXPECT_TRUE(m->burnt);

  Unit* immune = plain_monster(26, 25);
  // Ability 65 stops the damage but not the burning, and `blast_pending` stays clear on a unit
  // that took nothing.
  immune->abilities[65] = 1;
  effect_apply(probe, &tas_exe_eff_bombin, nullptr, immune, nullptr, ACT_ROOM_EFFECT_DONE, 0, 0);
  EXPECT_EQ(immune->hp, 500) << "explosion immunity";
  EXPECT_TRUE(immune->burnt);
  EXPECT_FALSE(immune->blast_pending);

  Unit* p = player_unit;
  p->hp = p->max_hp = 90;
  effect_apply(probe, &tas_exe_eff_bombin, nullptr, p, nullptr, ACT_ROOM_EFFECT_DONE, 0, 0);
  // The first blast leaves 90 / 3 + 1 = 31. A second one that counted would leave 31 / 3 + 1 = 11.
  effect_apply(probe, &tas_exe_eff_bombin, nullptr, p, nullptr, ACT_ROOM_EFFECT_DONE, 0, 0);
  EXPECT_EQ(p->hp, 31) << "the second blast of the wave finds blast_pending set";

  Unit* bomb = make_monster(MONSTER_BOMB, 27, 25);
  effect_apply(probe, &tas_exe_eff_bombin, nullptr, bomb, nullptr, ACT_ROOM_EFFECT_DONE, 0, 0);
  EXPECT_TRUE(bomb->defeated);
  // Five blasts were started, two of them on the player. The one skipped through `blast_pending`
  // answers as well, otherwise its parent would wait for ever.
  EXPECT_EQ(answers.size(), 5u);
  EXPECT_EQ(answers.back(), ACT_ROOM_EFFECT_DONE);
}

TEST_F(Hits, TheBlastLeavesThePlayerAThirdOrASixth) {
  struct Case {
    int hp, shield, frail, expected_pool;
  } cases[] = {
      {90, 0, 0, 31},   // 90 / 3 + 1
      {90, 30, 0, 41},  // (90 + 30) / 3 + 1, the shield going first
      {90, 0, 1, 16},   // 90 / 6 + 1
      {1, 0, 0, 1},     // never kills
  };
  Unit* p = player_unit;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    p->max_hp = 200;
    p->hp = c.hp;
    p->shield = c.shield;
    p->abilities[208] = c.frail;
    // Without this reset the cases after the first would be skipped as a second blast of the same
    // wave.
    p->blast_pending = 0;
    effect_apply(probe, &tas_exe_eff_bombin, nullptr, p, nullptr, ACT_ROOM_EFFECT_DONE, 0, 0);
    // The sum is what the formula fixes. For 90 HP and 30 shield the damage is 120 - 41 = 79: the
    // shield takes 30 and HP loses 49, leaving 41. At 1 HP, 1 / 3 + 1 = 1, so the damage is 0.
    EXPECT_EQ(p->hp + p->shield, c.expected_pool);
    EXPECT_FALSE(p->defeated);
  }
}

TEST_F(Hits, TheMpBarrierTakesTheBlastAndBreaksAtZero) {
  Unit* p = player_unit;
  p->hp = p->max_hp = 100;
  p->max_mp = 100;
  p->mp = 60;
  p->player->charge_abilities[ABIL_MP_BARRIER] = 1;
  p->abilities[ABIL_MP_BARRIER] = 1;
  effect_apply(probe, &tas_exe_eff_bombin, nullptr, p, nullptr, ACT_ROOM_EFFECT_DONE, 0, 0);
  EXPECT_EQ(p->mp, 20);
  EXPECT_EQ(p->hp, 100);
  EXPECT_NE(p->abilities[ABIL_MP_BARRIER], 0);
  // 2 MP cannot cover the blast. The barrier breaks, yet the uncovered part is not passed on to
  // HP.
  p->mp = 2;
  p->blast_pending = 0;
  effect_apply(probe, &tas_exe_eff_bombin, nullptr, p, nullptr, ACT_ROOM_EFFECT_DONE, 0, 0);
  EXPECT_EQ(p->mp, 0);
  EXPECT_EQ(p->abilities[ABIL_MP_BARRIER], 0);
  EXPECT_EQ(p->hp, 100);
}

TEST_F(Hits, BlastExperienceDealsTheBlastInThePlayersName) {
  player_unit->abilities[203] = 1;
  player_unit->magic_attack = 80;
  // 999 HP is just what the fixed blast would remove, so survival shows that the damage came from
  // the player's formula.
  Unit* m = plain_monster(25, 25, 999);
  const uint32_t next = raw_after(1, 1);
  effect_apply(probe, &tas_exe_eff_bombin, nullptr, m, nullptr, ACT_ROOM_EFFECT_DONE, 0, 0);
  EXPECT_LT(m->hp, 999);
  EXPECT_FALSE(m->defeated);
  EXPECT_EQ(random_next(), next) << "the blast formula draws once";
}

TEST_F(Hits, MpDamage) {
  Unit* m = plain_monster(25, 25);
  m->mp = m->max_mp = 80;
  effect_apply(probe, &task_exe_eff_kotei_mpdamage, player_unit, m, nullptr, ACT_EFFECT_DONE, 0, 0);
  // The fixed effect takes 50: 80 falls to 30, and the second hit stops at 0 where plain
  // subtraction would give -20.
  EXPECT_EQ(m->mp, 30);
  effect_apply(probe, &task_exe_eff_kotei_mpdamage, player_unit, m, nullptr, ACT_EFFECT_DONE, 0, 0);
  EXPECT_EQ(m->mp, 0) << "never below zero";
  m->mp = 80;
  player_unit->ranged_attack = 60;
  effect_apply(probe, &task_exe_eff_mpdamage, player_unit, m, nullptr, ACT_EFFECT_DONE, 1, 0);
  EXPECT_LT(m->mp, 80);
  EXPECT_EQ(answers, (std::vector<int>{ACT_EFFECT_DONE, ACT_EFFECT_DONE, ACT_EFFECT_DONE}));
}

}  // namespace
