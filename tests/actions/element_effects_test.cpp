// Fire, dark fire, light and thunder hits started through effect_apply under a probe parent.
#include "actions/element_effects.h"

#include <gtest/gtest.h>

#include <vector>

#include "actions/action.h"
#include "core/random.h"
#include "core/task_types.h"
#include "../dungeon/dungeon_fixture.h"

namespace {

// Hits prepared units with fire, light and thunder effects and reads back HP, the burnt mark, the
// pending level-up and the use of random numbers. Where two results are compared, both runs start
// from the same seed, so only the tested value can make them differ. The monsters share one cell,
// so each is removed before another is made.
constexpr int JOB_HERO = 17;  // the job that talks to itself

class ElementEffects : public ProbeFixture {
 protected:
  // Without shield, magic defence or abilities, the HP lost is the plain result of the hit.
  Unit* plain_monster(int hp = 500) {
    Unit* m = make_monster(1, 25, 25);
    for (int k = 0; k < ABILITY_SLOTS; k++) m->abilities[k] = 0;
    m->hp = m->max_hp = hp;
    m->shield = 0;
    m->magic_defence = 0;
    return m;
  }
  void remove(Unit* m) {
    m->defeated = 1;
    unit_grid_remove(m);
  }
  // HP the monster loses to one hit of the type from the player, under a fixed seed.
  int loss(const TaskType* type, int magic_defence) {
    Unit* m = plain_monster();
    m->magic_defence = magic_defence;
    // The same seed on every call gives the same random part, which makes losses under different
    // defences comparable.
    SeedRandom(9);
    effect_apply(probe, type, player_unit, m, nullptr, ACT_EFFECT_DONE, 1, 0);
    // The 500 is the default of plain_monster and has to change along with it.
    const int lost = 500 - m->hp;
    remove(m);
    return lost;
  }
};

TEST_F(ElementEffects, EachHitDamagesAnswersOnceAndFireBurns) {
  struct Case {
    const TaskType* type;
    bool burns;
  };
  const Case cases[] = {
      {&tas_exe_eff_fire1, true},          {&tas_exe_eff_fire2, true},
      {&tas_exe_eff_fire3, true},          {&tas_exe_eff_darkfire, true},
      {&tas_exe_eff_bigfire_center, true}, {&tas_exe_eff_bigfire_other, true},
      {&tas_exe_eff_darkbigfire_center, true}, {&tas_exe_eff_darkbigfire_other, true},
      {&tas_exe_eff_starlight, false},     {&tas_exe_eff_thunder_little, false},
      {&tas_exe_eff_thunder, false},       {&tas_exe_eff_seireiou_thunder, false},
  };
  player_unit->magic_attack = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type->name);
    Unit* m = plain_monster();
    answers.clear();
    effect_apply(probe, c.type, player_unit, m, nullptr, ACT_EFFECT_DONE, 1, 0);
    EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
    EXPECT_LT(m->hp, 500);
    // Checked for equality, so light and thunder must leave the mark at 0.
    EXPECT_EQ(m->burnt, c.burns ? 1 : 0);
    EXPECT_EQ(m->monster->level_up, 0);
    remove(m);
  }
}

TEST_F(ElementEffects, FireFeedsAFireAttributeMonster) {
  player_unit->magic_attack = 50;
  Unit* m = plain_monster();
  m->abilities[ABIL_FIRE_ATTRIBUTE] = 1;
  // Below the maximum of 500, so that healing has room to show.
  m->hp = 100;
  effect_apply(probe, &tas_exe_eff_fire2, player_unit, m, nullptr, ACT_EFFECT_DONE, 1, 0);
  EXPECT_GT(m->hp, 100) << "the fire heals it";
  EXPECT_EQ(m->burnt, 1);
  EXPECT_EQ(m->monster->level_up, 1) << "it grows at the next level-up phase";
}

TEST_F(ElementEffects, EveryFireHitOnTheHeroCallsTheFireMonologueOnce) {
  player_unit->player->job = JOB_HERO;
  Unit* m = plain_monster();
  m->magic_attack = 20;
  for (const TaskType* type : {&tas_exe_eff_fire1, &tas_exe_eff_bigfire_other}) {
    SCOPED_TRACE(type->name);
    // Restores the HP taken by the previous type's hit.
    player_unit->hp = player_unit->max_hp = 500;
    // The formula's random part, the fire-absorb roll, then the monologue's one draw.
    SeedRandom(11);
    // Skips the three draws the hit should use and keeps the fourth. After the real hit the
    // generator must give that same number; a monologue that drew twice, or not at all, would
    // shift it.
    for (int i = 0; i < 3; i++) random_next();
    const uint32_t next = random_next();
    SeedRandom(11);
    effect_apply(probe, type, m, player_unit, nullptr, ACT_EFFECT_DONE, 1, 0);
    EXPECT_EQ(random_next(), next);
    EXPECT_EQ(player_unit->burnt, 1);
  }
}

TEST_F(ElementEffects, TheDarkBlastRingIgnoresMagicDefence) {
  player_unit->magic_attack = 100;
  const int bare = loss(&tas_exe_eff_darkbigfire_other, 0);
  EXPECT_EQ(loss(&tas_exe_eff_darkbigfire_other, 90), bare);
  // The bounds come from 100 * 0.6 = 60 plus a random part of 0 to 60 / 5 = 12, so 60 to 72.
  EXPECT_GE(bare, 60) << "0.6 of the magic attack before the random part";
  EXPECT_LE(bare, 72);
  EXPECT_LT(loss(&tas_exe_eff_bigfire_other, 90), loss(&tas_exe_eff_bigfire_other, 0))
      << "the fire blast ring does meet magic defence";
}

}  // namespace
