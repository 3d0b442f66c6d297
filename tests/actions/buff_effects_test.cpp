// Buff, stat and recovery effects started through effect_apply under a probe parent: the
// permanent stat changes on the player and on monsters, the colour parts of the all-rise and
// all-barrier spells, the berserk skills, the magic counter toggle and the food heals.
#include "actions/buff_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actions/action.h"
#include "core/task_types.h"
#include "dungeon/conditions.h"
#include "../dungeon/dungeon_fixture.h"

namespace {

// Applies buff, stat and recovery effects to the player and to monsters, and compares fields,
// ability tables and log text with expected values. Most tests go through the fixture's apply,
// which starts the effect under the probe and requires its single answer before anything else is
// checked; the test of the maxima calls change_stat directly. The player and the message log keep
// their state within a test, so a case resets the fields it depends on and clears the log where
// older text could mislead it.
constexpr int RESIST_BERSERK = 60;

class BuffEffects : public ProbeFixture {
 protected:
  // Zeroes the ability slots and the colour, so nothing that comes with monster row 1 can block or
  // alter an effect. The default cell is fixed: a test that makes several monsters in turn must
  // take the former one off the grid first, or name another cell.
  Unit* plain_monster(int x = 25, int y = 25) {
    Unit* m = make_monster(1, x, y);
    for (int k = 0; k < ABILITY_SLOTS; k++) m->abilities[k] = 0;
    m->colour = 0;
    return m;
  }
  // Clears the old answers first, so one test can call it many times. No frame is run after
  // effect_apply, so an effect that answered only on a later frame would fail here.
  void apply(const TaskType* type, Unit* user, Unit* target) {
    answers.clear();
    effect_apply(probe, type, user, target, nullptr, ACT_EFFECT_DONE, 0, 0);
    // Comparing the whole vector catches a missing answer, a second one and a wrong code alike.
    EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE}) << type->name << " answers once, at once";
  }
  // Searches everything logged since the last clear. A test that expects a text to be absent must
  // therefore clear the log first.
  static bool said(const char* fragment) { return mes_log_text().find(fragment) != std::string::npos; }
};

TEST_F(BuffEffects, EveryEffectAnswersOnceOnThePlayerAndOnAMonster) {
  const TaskType* types[] = {
      &tas_exe_eff_power_rize,    &tas_exe_eff_magic_rize,         &tas_exe_eff_power_down_skill,
      &tas_exe_eff_magic_down_skill, &tas_exe_eff_double_down_skill, &tas_exe_eff_rize_me,
      &tas_exe_eff_all_rize,      &tas_exe_eff_all_barrier,        &tas_exe_eff_meisou,
      &tas_exe_eff_concentrate,   &tas_exe_eff_berserk_skill,      &tas_exe_eff_berserk2_skill,
      &tas_exe_eff_berserk3_skill, &tas_exe_eff_magiccounter,      &tas_exe_eff_power_up,
      &tas_exe_eff_magic_up,      &tas_exe_eff_dex_up,             &tas_exe_eff_hp_down,
      &tas_exe_eff_mp_down,       &tas_exe_eff_recovery1,          &tas_exe_eff_recovery2,
      &tas_exe_eff_recovery3,     &tas_exe_eff_overrecovery1,      &tas_exe_eff_overrecovery2,
      &tas_exe_eff_overrecovery3, &tas_exe_eff_medical_s,          &tas_exe_eff_jyouka,
      &tas_exe_eff_meet_recovery, &tas_exe_eff_maika_recovery,     &tas_exe_eff_superrost_recovery,
  };
  // Three pairings per effect: player on itself, player on a monster, monster on itself. The
  // monster is new for each effect, but the player carries over whatever the earlier effects left
  // on it.
  for (const TaskType* type : types) {
    Unit* m = plain_monster();
    apply(type, player_unit, player_unit);
    apply(type, player_unit, m);
    apply(type, m, m);
    // Frees cell 25,25 for the monster of the next pass.
    m->defeated = 1;
    unit_grid_remove(m);
  }
}

TEST_F(BuffEffects, StatChangesRaiseThePlayerByPointsAndDoubleAMonster) {
  // Pointers to members let one loop body read a different field per row, such as str on the
  // player and attack on the monster.
  struct Case {
    const TaskType* type;
    int32_t PlayerData::*player_stat;  // none: a Unit maximum
    int32_t Unit::*unit_stat;
    int player_gain;
    const char* player_text;
    const char* monster_text;
  };
  const Case cases[] = {
      {&tas_exe_eff_power_up, &PlayerData::str, &Unit::attack, 1, "の腕力が１上がった。", "の腕力が２倍になった。"},
      {&tas_exe_eff_magic_up, &PlayerData::mag, &Unit::magic_attack, 1, "の魔力が１上がった。",
       "の魔力が２倍になった。"},
      {&tas_exe_eff_dex_up, &PlayerData::dex, &Unit::ranged_attack, 1, "の器用さが１上がった。",
       "の器用さが２倍になった。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type->name);
    // The gain is measured from the value found, so the test does not depend on the fixture's
    // starting stats.
    const int before = player_unit->player->*c.player_stat;
    mes_log_clear();
    apply(c.type, player_unit, player_unit);
    EXPECT_EQ(player_unit->player->*c.player_stat, before + c.player_gain);
    EXPECT_TRUE(said(c.player_text));
    Unit* m = plain_monster();
    // From 30, doubling gives 60 while the player's rule of one point would give 31, so the two
    // rules cannot be confused.
    m->*c.unit_stat = 30;
    mes_log_clear();
    apply(c.type, player_unit, m);
    EXPECT_EQ(m->*c.unit_stat, 60);
    EXPECT_TRUE(said(c.monster_text));
    m->defeated = 1;
    unit_grid_remove(m);
  }
}

TEST_F(BuffEffects, MaximaRiseAndFallOnThePlayerAndOnAMonster) {
  Unit* p = player_unit;
  Unit* m = plain_monster();
  // The braces zero the other fields; user and target are all this test fills in for change_stat.
  EffectParams on_player{};
  on_player.user = on_player.target = p;
  EffectParams on_monster{};
  on_monster.user = p;
  on_monster.target = m;

  // The player's maxima move by fixed steps: HP 40 + 2 = 42, then 42 - 5 = 37, and MP 20 + 2 = 22,
  // then 17. Current HP starts at 40, above the final maximum, so it has to be pulled down to 37.
  p->max_hp = 40, p->hp = 40, p->max_mp = 20, p->mp = 20;
  change_stat(&on_player, STAT_UP_MAX_HP);
  change_stat(&on_player, STAT_UP_MAX_MP);
  EXPECT_EQ(p->max_hp, 42);
  EXPECT_EQ(p->max_mp, 22);
  change_stat(&on_player, STAT_DOWN_MAX_HP);
  change_stat(&on_player, STAT_DOWN_MAX_MP);
  EXPECT_EQ(p->max_hp, 37);
  EXPECT_EQ(p->hp, 37) << "HP follows the lower maximum";
  EXPECT_EQ(p->max_mp, 17);

  // On a monster the raise adds the old maximum to both values: HP 20 + 50 = 70 of 100, MP 4 + 10
  // = 14 of 20. Different current and maximum values show that the current one is not simply
  // doubled or filled.
  m->max_hp = 50, m->hp = 20, m->max_mp = 10, m->mp = 4;
  change_stat(&on_monster, STAT_UP_MAX_HP);
  change_stat(&on_monster, STAT_UP_MAX_MP);
  EXPECT_EQ(m->hp, 70);
  EXPECT_EQ(m->max_hp, 100);
  EXPECT_EQ(m->mp, 14);
  EXPECT_EQ(m->max_mp, 20);
  mes_log_clear();
  // Lowering does not undo the raise on a monster: current value and maximum both drop to 1, from
  // 70 of 100 HP and 14 of 20 MP.
  change_stat(&on_monster, STAT_DOWN_MAX_HP);
  change_stat(&on_monster, STAT_DOWN_MAX_MP);
  EXPECT_EQ(m->hp, 1);
  EXPECT_EQ(m->max_hp, 1);
  EXPECT_EQ(m->mp, 1);
  EXPECT_EQ(m->max_mp, 1);
  EXPECT_TRUE(said("の最大ＨＰが下がった。"));
  EXPECT_TRUE(said("の最大ＭＰが下がった。"));
}

TEST_F(BuffEffects, ImmunityToLoweringRefusesOnlyTheLowering) {
  Unit* m = plain_monster();
  // Must come after plain_monster, which zeroes this slot with the others.
  m->abilities[68] = 1;
  m->max_hp = m->hp = 50;
  m->attack = 30;
  apply(&tas_exe_eff_hp_down, player_unit, m);
  EXPECT_EQ(m->max_hp, 50);
  EXPECT_EQ(m->hp, 50);
  EXPECT_TRUE(said("はステータス低下の効果を無効化した。"));
  // The same monster, still immune, must accept a raise: 30 becomes 60.
  apply(&tas_exe_eff_power_up, player_unit, m);
  EXPECT_EQ(m->attack, 60);
}

TEST_F(BuffEffects, ColourSpellsGiveTheCastersColourPartOrAllThree) {
  struct Case {
    int colour;
    bool power, magic, stored;     // all-rise: 159, 160, 167
    bool guard, ward, light_wall;  // all-barrier: 163, 164, 165
  };
  const Case cases[] = {
      {0, true, true, true, true, true, true},
      {1, true, false, false, true, false, false},
      {2, false, true, false, false, true, false},
      {3, false, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    // The caster stands on its own cell because the target takes the default one. The target's
    // colour stays 0, so a spell that read the target's colour would give all three parts in every
    // row and fail for colours 1 to 3.
    Unit* caster = plain_monster(26, 26);
    caster->colour = c.colour;
    Unit* t = plain_monster();
    apply(&tas_exe_eff_all_rize, caster, t);
    apply(&tas_exe_eff_all_barrier, caster, t);
    // The parts not given are checked to be exactly 0, so a spell that hands out too much fails as
    // well.
    EXPECT_EQ(t->abilities[ABIL_POWER_RISE], c.power ? 15 : 0);
    EXPECT_EQ(t->abilities[ABIL_MAGIC_RISE], c.magic ? 15 : 0);
    EXPECT_EQ(t->abilities[ABIL_STORED_POWER], c.stored ? 3 : 0);
    EXPECT_EQ(t->abilities[ABIL_PHYS_BARRIER], c.guard ? 15 : 0);
    EXPECT_EQ(t->abilities[ABIL_MAGIC_BARRIER], c.ward ? 15 : 0);
    EXPECT_EQ(t->abilities[ABIL_LIGHT_WALL], c.light_wall ? 3 : 0);
    for (Unit* u : {caster, t}) {
      u->defeated = 1;
      unit_grid_remove(u);
    }
  }
}

TEST_F(BuffEffects, ThePlayersBerserkSkillIgnoresFullResistance) {
  Unit* p = player_unit;
  p->player->base_abilities[RESIST_BERSERK] = 100;
  // The resistance is written to the base table, so the recompute has to run before the cast for
  // the unit's abilities to include it.
  unit_recompute_abilities(p);
  p->hp = 1;
  apply(&tas_exe_eff_berserk_skill, p, p);
  EXPECT_EQ(p->player->timed_abilities[ABIL_BERSERK], 20);
  EXPECT_TRUE(said("は狂戦士化した。"));
  EXPECT_GT(p->hp, 1) << "the skill heals";
  EXPECT_EQ(p->player->timed_abilities[ABIL_POWER_RISE], 15);
  EXPECT_EQ(p->player->timed_abilities[ABIL_PHYS_BARRIER], 15);
  EXPECT_EQ(p->player->charge_abilities[ABIL_STORED_POWER], 3);
  // The ordinary berserk condition is still refused.
  p->player->timed_abilities[ABIL_BERSERK] = 0;
  // Clears the 20 left by the skill; otherwise the final check for 0 could not show that the
  // ordinary condition was refused.
  unit_recompute_abilities(p);
  apply(&tas_exe_eff_berserk, p, p);
  EXPECT_EQ(p->player->timed_abilities[ABIL_BERSERK], 0);
}

TEST_F(BuffEffects, TheMagicCounterTogglesForThePlayerOnly) {
  Unit* p = player_unit;
  // The first cast sets the charge entry to 1 and the second finds the counter active and ends it.
  apply(&tas_exe_eff_magiccounter, p, p);
  EXPECT_EQ(p->player->charge_abilities[ABIL_MAGIC_COUNTER], 1);
  EXPECT_NE(p->abilities[ABIL_MAGIC_COUNTER], 0);
  apply(&tas_exe_eff_magiccounter, p, p);
  EXPECT_EQ(p->abilities[ABIL_MAGIC_COUNTER], 0) << "a second cast switches it off";
  EXPECT_TRUE(said("マジックカウンター状態を解除した。"));

  // An innate counter cannot be switched off.
  p->player->base_abilities[ABIL_MAGIC_COUNTER] = 1;
  unit_recompute_abilities(p);
  // The release message of the second cast is still in the log and would break the check for its
  // absence below.
  mes_log_clear();
  apply(&tas_exe_eff_magiccounter, p, p);
  EXPECT_NE(p->abilities[ABIL_MAGIC_COUNTER], 0);
  EXPECT_FALSE(said("マジックカウンター状態を解除した。"));

  // A monster's cast always switches it on.
  Unit* m = plain_monster();
  // Starts switched on, since only then would a toggle differ: it would leave 0, while the monster
  // keeps 1.
  m->abilities[ABIL_MAGIC_COUNTER] = 1;
  apply(&tas_exe_eff_magiccounter, m, m);
  EXPECT_EQ(m->abilities[ABIL_MAGIC_COUNTER], 1);
}

TEST_F(BuffEffects, FoodHealsFillThePlayer) {
  Unit* p = player_unit;
  p->player->fullness = 80;
  p->hp = 1;
  apply(&tas_exe_eff_maika_recovery, p, p);
  EXPECT_EQ(p->player->fullness, 100) << "kept within 0..100";
  // The food heals 50 from 1 HP, giving 51, or the maximum where that is lower.
  EXPECT_EQ(p->hp, std::min(51, p->max_hp));
  p->player->fullness = 10;
  p->hp = 1;
  p->mp = 0;
  // Starts from 10 fullness, 1 HP and 0 MP, so reaching all three limits must come from this one
  // effect.
  apply(&tas_exe_eff_superrost_recovery, p, p);
  EXPECT_EQ(p->player->fullness, 100);
  EXPECT_EQ(p->hp, p->max_hp);
  EXPECT_EQ(p->mp, p->max_mp);
}

}  // namespace
