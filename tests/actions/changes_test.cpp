// Level changes, possession, transformation, the exchange of places, the drains and the HP and
// MP exchanges, each started through effect_apply under a probe parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/action.h"
#include "core/task_types.h"
#include "data/monster_table.h"
#include "dungeon/experience.h"
#include "dungeon/run_values.h"
#include "../dungeon/dungeon_fixture.h"

namespace {

// Starts level changes, possession, transformation, place exchange, drains and exchanges on
// prepared units, then reads back table rows, positions, HP, MP and the log. Monster levels are
// rows of monster_table linked by up and down, and find_row picks rows by the shape of their
// chain, so most level tests do not rest on fixed row numbers. The fixture's apply runs one effect
// and requires one immediate answer. Checks on log text need the log cleared before the effect, as
// it gathers text across calls.
class Changes : public ProbeFixture {
 protected:
  // Abilities are zeroed so that none the row brings can interfere. The colour stays as made, so a
  // test that depends on it sets it itself.
  Unit* plain_monster(int row, int x, int y) {
    Unit* m = make_monster(row, x, y);
    for (int k = 0; k < ABILITY_SLOTS; k++) m->abilities[k] = 0;
    return m;
  }
  void apply(const TaskType* effect, Unit* user, Unit* target) {
    answers.clear();
    effect_apply(probe, effect, user, target, nullptr, ACT_EFFECT_DONE, 1, 0);
    EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE}) << effect->name;
  }
};

// Gives MONSTER_NONE at the end of a chain. That value is no row to look up again, so callers test
// for it before taking a second step.
int up(int row) { return monster_table[row].level_up_row; }
int down(int row) { return monster_table[row].level_down_row; }

// The first ordinary row that satisfies the test.
template <typename Test>
int find_row(Test test) {
  // Rows above 115, such as the limb's row 156 used further down, are never offered. With no match
  // the result is -1, which must not be used as a table index.
  for (int row = 1; row <= 115; row++)
    if (test(row)) return row;
  return -1;
}

TEST_F(Changes, AMonsterMovesAlongItsChain) {
  // The first comparison guards the second: up(up(r)) is evaluated only when up(r) is a real row.
  const int long_chain = find_row([](int r) { return up(r) != MONSTER_NONE && up(up(r)) != MONSTER_NONE; });
  const int one_step = find_row([](int r) { return up(r) != MONSTER_NONE && up(up(r)) == MONSTER_NONE; });
  const int two_down = find_row([](int r) { return down(r) != MONSTER_NONE && down(down(r)) != MONSTER_NONE; });
  ASSERT_GT(long_chain, 0);
  ASSERT_GT(one_step, 0);
  ASSERT_GT(two_down, 0);
  // Walks to the last row of the chain, the row that the maximum effect must reach in one
  // application.
  int top = long_chain;
  while (up(top) != MONSTER_NONE) top = up(top);
  struct Case {
    const TaskType* effect;
    int from, to;
  } cases[] = {
      {&tas_exe_eff_level_up1, long_chain, up(long_chain)},
      {&tas_exe_eff_level_up2, long_chain, up(up(long_chain))},
      {&tas_exe_eff_level_up2, one_step, up(one_step)},  // a chain of one step: like one level
      {&tas_exe_eff_level_upmax, long_chain, top},
      {&tas_exe_eff_level_dw1, two_down, down(two_down)},
      {&tas_exe_eff_level_dw2, two_down, down(down(two_down))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.effect->name << " from row " << c.from);
    Unit* m = plain_monster(c.from, 30, 25);
    mes_log_clear();
    apply(c.effect, player_unit, m);
    // The unit object stays the same and its table row changes, so the test can go on using the
    // pointer.
    EXPECT_EQ(unit_row_index(m), c.to);
    const bool rose = c.effect != &tas_exe_eff_level_dw1 && c.effect != &tas_exe_eff_level_dw2;
    EXPECT_NE(mes_log_text().find(rose ? "はレベルが上がって" : "はレベルが下がって"), std::string::npos);
    EXPECT_NE(mes_log_text().find(std::string(monster_table[c.to].name)), std::string::npos);
    // Frees cell 30,25 for the next case.
    m->defeated = 1;
    unit_grid_remove(m);
  }
}

TEST_F(Changes, AMonsterAtTheEndOfItsChainStaysSilently) {
  const int top = find_row([](int r) { return up(r) == MONSTER_NONE; });
  const int bottom = find_row([](int r) { return down(r) == MONSTER_NONE; });
  // The two monsters get separate cells because both searches may give the same row.
  Unit* a = plain_monster(top, 30, 25);
  Unit* b = plain_monster(bottom, 31, 25);
  mes_log_clear();
  apply(&tas_exe_eff_level_upmax, player_unit, a);
  apply(&tas_exe_eff_level_dw2, player_unit, b);
  EXPECT_EQ(unit_row_index(a), top);
  EXPECT_EQ(unit_row_index(b), bottom);
  // The log must be wholly empty, so an effect that changes nothing may not report anything
  // either.
  EXPECT_EQ(mes_log_text(), "");
}

TEST_F(Changes, TheTopLevelHerbIsAPlainLevelUpForThePlayer) {
  PlayerData* d = player_unit->player;
  d->level = 4;
  d->exp = 100;
  d->skill_points = 0;
  // The gains from level 4 to 5: HP 50 + 3 + 1 = 54, where the 1 is the odd-level bonus, and MP 20
  // + 2 + 0 = 22.
  d->hp_per_level = 3;
  d->mp_per_level = 2;
  d->hp_odd_bonus = 1;
  d->mp_odd_bonus = 0;
  player_unit->max_hp = player_unit->hp = 50;
  player_unit->max_mp = player_unit->mp = 20;
  apply(&tas_exe_eff_level_upmax, player_unit, player_unit);
  EXPECT_EQ(d->level, 5);
  // The experience is set to the value for level 5, 13 * 125 = 1625, and not added to the 100 held
  // before.
  EXPECT_EQ(d->exp, 13 * 5 * 5 * 5);
  EXPECT_EQ(d->skill_points, 1);
  EXPECT_EQ(player_unit->max_hp, 54) << "odd level with the HP flag: one more";
  EXPECT_EQ(player_unit->max_mp, 22);
}

// These effects leave the player's level alone and move the maxima instead. Only the sum is
// checked, so the test holds however a change is split between HP and MP: two levels down take 120
// to 110.
TEST_F(Changes, ThePlayersOtherLevelChangesMoveItsMaxima) {
  struct Case {
    const TaskType* effect;
    int change;  // of max HP + max MP
  } cases[] = {
      {&tas_exe_eff_level_up1, 2},
      {&tas_exe_eff_level_up2, 4},
      {&tas_exe_eff_level_dw1, -5},
      {&tas_exe_eff_level_dw2, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect->name);
    // Reset in each pass so that the sum starts from 80 + 40 = 120.
    player_unit->max_hp = player_unit->hp = 80;
    player_unit->max_mp = player_unit->mp = 40;
    const int level = player_unit->player->level;
    apply(c.effect, player_unit, player_unit);
    EXPECT_EQ(player_unit->max_hp + player_unit->max_mp, 120 + c.change);
    EXPECT_EQ(player_unit->player->level, level);
  }
}

TEST_F(Changes, PossessionDefeatsThePossessorBeforeTheRise) {
  const int row = find_row([](int r) { return up(r) != MONSTER_NONE; });
  Unit* possessor = plain_monster(1, 29, 25);
  Unit* host = plain_monster(row, 30, 25);
  apply(&tas_exe_eff_noriuturi, possessor, host);
  EXPECT_TRUE(possessor->defeated);
  EXPECT_EQ(unit_row_index(host), up(row));
  EXPECT_NE(mes_log_text().find("に憑依した。"), std::string::npos);
  // Positions in the log stand for the order of events: the possession is reported before the
  // host's rise.
  EXPECT_LT(mes_log_text().find("に憑依した。"), mes_log_text().find("はレベルが上がって"));
}

TEST_F(Changes, TransformationSparesDollsUniquesAndBosses) {
  course = 5;  // every ordinary row may come out
  // The casts give the braced list a single element type, which the loop needs to deduce it.
  for (int row : {static_cast<int>(MONSTER_DOLL), static_cast<int>(MONSTER_FIRST_UNIQUE),
                  static_cast<int>(MONSTER_ICE_DRAGON)}) {
    Unit* m = plain_monster(row, 30, 25);
    apply(&task_exe_eff_henge, player_unit, m);
    EXPECT_EQ(unit_row_index(m), row);
    m->defeated = 1;
    unit_grid_remove(m);
  }
  // Seeds until the draw gives another row than the monster's own.
  Unit* m = plain_monster(1, 31, 25);
  m->colour = 0;
  // A draw may give row 1 again, which looks like no change, so the loop tries seeds 1 to 19 and
  // stops at the first new row.
  for (int seed = 1; unit_row_index(m) == 1 && seed < 20; seed++) {
    SeedRandom(seed);
    apply(&task_exe_eff_henge, player_unit, m);
  }
  EXPECT_NE(unit_row_index(m), 1);
  EXPECT_GE(m->colour, 1) << "a plain monster takes a colour";
}

TEST_F(Changes, ExchangeOfPlaces) {
  Unit* m = plain_monster(1, 30, 25);
  apply(&task_exe_eff_c_place, player_unit, m);
  EXPECT_EQ(player_unit->x, 30);
  EXPECT_EQ(player_unit->y, 25);
  // The monster must take the cell the player stood on, 21,21.
  EXPECT_EQ(m->x, 21);
  EXPECT_EQ(m->y, 21);
  // Coordinates and unit grid are checked separately, since an exchange has to update both.
  EXPECT_EQ(unit_at_cell(30, 25, nullptr), player_unit);
  EXPECT_EQ(unit_at_cell(21, 21, nullptr), m);

  // A dragon's limb (with no core on the floor) stays where it is.
  Unit* limb = plain_monster(156, 33, 22);
  // The player still stands on 30,25 from the first exchange and must stay there.
  apply(&task_exe_eff_c_place, player_unit, limb);
  EXPECT_EQ(player_unit->x, 30);
  EXPECT_EQ(limb->x, 33);
  EXPECT_EQ(unit_at_cell(33, 22, nullptr), limb);
}

TEST_F(Changes, TheDrainTakesNoMoreThanTheTargetHas) {
  Unit* m = plain_monster(1, 22, 21);
  m->hp = 5;
  m->shield = 0;
  m->defence = 0;
  player_unit->max_hp = 100;
  player_unit->hp = 50;
  // An attack of 200 far exceeds the 5 HP left, so healing by the damage rolled would show: the
  // player gains 5, from 50 to 55. The maximum of 100 leaves room, so clamping cannot hide an
  // error.
  player_unit->magic_attack = 200;
  apply(&task_exe_eff_hp_stolen, player_unit, m);
  EXPECT_TRUE(m->defeated);
  EXPECT_EQ(player_unit->hp, 55);
}

TEST_F(Changes, TheMpDrainGivesHalf) {
  Unit* m = plain_monster(1, 22, 21);
  m->max_mp = m->mp = 9;
  player_unit->max_mp = 100;
  player_unit->mp = 10;
  // Strong enough to take all 9 MP; the player gets 9 / 2 = 4, from 10 to 14.
  player_unit->magic_attack = 200;
  apply(&task_exe_eff_mp_stolen, player_unit, m);
  EXPECT_EQ(m->mp, 0);
  EXPECT_EQ(player_unit->mp, 14) << "half of 9, toward zero";
}

TEST_F(Changes, HpAndMpExchanges) {
  Unit* m = plain_monster(1, 22, 21);
  m->max_hp = 300;
  m->hp = 200;
  m->shield = 10;
  m->max_mp = m->mp = 7;
  player_unit->max_hp = 100;
  player_unit->hp = 40;
  player_unit->shield = 5;
  player_unit->max_mp = 50;
  player_unit->mp = 30;
  // Each side's HP and shield are added together before the swap: the monster's 200 + 10 = 210 go
  // to the player and the player's 40 + 5 = 45 to the monster. Both shields end at 0.
  apply(&task_exe_eff_hp_change, player_unit, m);
  EXPECT_EQ(m->hp, 45);
  EXPECT_EQ(player_unit->hp, 100) << "210 clamped to the maximum";
  EXPECT_EQ(m->shield + player_unit->shield, 0);
  apply(&task_exe_eff_mp_change, player_unit, m);
  EXPECT_EQ(m->mp, 7) << "30 clamped to its maximum of 7";
  EXPECT_EQ(player_unit->mp, 7);

  // A unique monster refuses the exchange, so both sides must keep their HP.
  Unit* unique = plain_monster(MONSTER_FIRST_UNIQUE, 23, 21);
  const int unique_hp = unique->hp;
  apply(&task_exe_eff_hp_change, player_unit, unique);
  EXPECT_EQ(unique->hp, unique_hp);
  EXPECT_EQ(player_unit->hp, 100);
}

}  // namespace
