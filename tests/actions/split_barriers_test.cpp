// The split family, the barriers and the fixed and multiple damage hits, started through
// effect_apply under a probe parent: each finishes in its init with its done code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "actions/action.h"
#include "core/task_types.h"
#include "data/monster_table.h"
#include "../dungeon/dungeon_fixture.h"

namespace {

// Passed to effect_apply as the code to answer with, so finding it in the answers shows that the
// effect returned its caller's code.
constexpr int DONE = 77;

class SplitBarriers : public ProbeFixture {
 protected:
  // The answers are cleared first and no frame is run before the check, so the effect must answer
  // exactly once, inside the call itself.
  void apply(const TaskType* type, Unit* user, Unit* target) {
    answers.clear();
    effect_apply(probe, type, user, target, nullptr, DONE, 1, 0);
    EXPECT_EQ(answers, std::vector<int>{DONE}) << type->name;
  }
  // The unit of the list that is not in `before`, or none.
  static Unit* newcomer_since(const std::vector<void*>& before) {
    // Units are compared by pointer and the first unknown one in list order is returned, so the
    // snapshot must be taken just before the effect under test.
    for (int i = 0; i < unit_list->count; i++)
      if (std::find(before.begin(), before.end(), unit_list->items[i]) == before.end())
        return static_cast<Unit*>(unit_list->items[i]);
    return nullptr;
  }
  // Copies the pointers, because the list itself changes when a split adds a unit.
  static std::vector<void*> units_now() { return std::vector<void*>(unit_list->items, unit_list->items + unit_list->count); }
  // Monsters of the row in the list besides `except`.
  int count_row(int row, const Unit* except) const {
    int n = 0;
    for (int i = 0; i < unit_list->count; i++) {
      const Unit* u = static_cast<const Unit*>(unit_list->items[i]);
      // The kind is tested before the row, so unit_row_index is asked about monsters only.
      // Defeated units still in the list count too.
      if (u != except && u->kind == UNIT_MONSTER && unit_row_index(u) == row) n++;
    }
    return n;
  }
};

// Each case puts a row 5 monster at a given generation, applies one split and looks for a single
// new unit of the same row.
TEST_F(SplitBarriers, OwnColourSplitsStopAfterTheThirdGenerationSameColourOnesNever) {
  struct Case {
    const TaskType* type;
    int generation;
    bool splits;
  };
  const Case cases[] = {
      {&tas_exe_eff_bunretu_difcolor, 3, true},
      {&tas_exe_eff_bunretu_difcolor, 4, false},
      {&tas_exe_eff_callfriend, 4, false},
      {&tas_exe_eff_bunretu, 4, true},
      {&tas_exe_eff_bunretu, 9, true},
  };
  int x = 22;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type->name << " generation " << c.generation);
    Unit* t = make_monster(5, x, 25);
    // Targets stand four columns apart (22, 26, 30 and so on), so a newcomer one cell from its
    // parent leaves the next target's surroundings free.
    x += 4;
    monster_set_colour(t, 2);
    t->monster->generation = c.generation;
    // An odd amount shows the rounding: 9 halves to 4 for parent and newcomer alike, and the odd
    // point is lost.
    t->mp = 9;
    const int before = count_row(5, t);
    // Taken after the target is made, otherwise the target itself would be found as the newcomer.
    const std::vector<void*> listed = units_now();
    apply(c.type, player_unit, t);
    // Monsters of earlier cases are still counted, so only the difference tells whether this split
    // worked.
    ASSERT_EQ(count_row(5, t) - before, c.splits ? 1 : 0);
    if (!c.splits) {
      EXPECT_EQ(t->monster->generation, c.generation);
      EXPECT_EQ(t->mp, 9);
      continue;
    }
    Unit* newcomer = newcomer_since(listed);
    ASSERT_NE(newcomer, nullptr);
    // Parent and newcomer both move on a generation: from 3 both reach 4, where the
    // different-colour split of the second case is refused.
    EXPECT_EQ(t->monster->generation, c.generation + 1);
    EXPECT_EQ(newcomer->monster->generation, c.generation + 1);
    EXPECT_EQ(t->mp, 4);
    EXPECT_EQ(newcomer->mp, 4);
    EXPECT_EQ(newcomer->hp, newcomer->max_hp) << "hit points are not shared";
    EXPECT_LE(std::abs(newcomer->x - t->x), 1);
    EXPECT_LE(std::abs(newcomer->y - t->y), 1);
    // The newcomer must be on the unit grid as well as in the list.
    EXPECT_EQ(unit_at_cell(newcomer->x, newcomer->y, nullptr), newcomer);
    if (c.type == &tas_exe_eff_bunretu) {
      EXPECT_EQ(newcomer->colour, 2);
    }
  }
}

TEST_F(SplitBarriers, UniquesBringForthTheirFryOrNothingAndThePlayerADoll) {
  Unit* slime_king = make_monster(119, 24, 24);
  apply(&tas_exe_eff_bunretu_difcolor, player_unit, slime_king);
  EXPECT_EQ(count_row(1, nullptr), 1);
  EXPECT_EQ(slime_king->monster->generation, 0) << "fry do not count as generations";

  Unit* other_unique = make_monster(125, 30, 24);
  // The whole list is counted here, so a newcomer of any row would be noticed.
  const int units = unit_list->count;
  apply(&tas_exe_eff_bunretu, player_unit, other_unique);
  EXPECT_EQ(unit_list->count, units);

  const std::vector<void*> listed = units_now();
  apply(&tas_exe_eff_bunretu, player_unit, player_unit);
  ASSERT_EQ(count_row(MONSTER_DOLL, nullptr), 1);
  const Unit* doll = newcomer_since(listed);
  ASSERT_NE(doll, nullptr);
  EXPECT_LE(std::abs(doll->x - player_unit->x), 1);
  EXPECT_LE(std::abs(doll->y - player_unit->y), 1);
}

TEST_F(SplitBarriers, FixedDamageAndItsInvincibleTargets) {
  struct Case {
    const TaskType* type;
    int amount;
  };
  const Case cases[] = {{&tas_exe_eff_fixdam_50, 50}, {&tas_exe_eff_fixdam_100, 100}, {&tas_exe_eff_fixdam_150, 150}};
  for (const Case& c : cases) {
    for (bool invincible : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.type->name << (invincible ? " invincible" : ""));
      Unit* t = make_monster(5, 30, 22);
      // Abilities and shield that could change the damage are cleared, so the loss is the bare
      // amount: 500 - 150 leaves 350.
      for (int id : {ABIL_PHYS_BARRIER, ABIL_MAGIC_BARRIER, ABIL_LIGHT_WALL, ABIL_MP_BARRIER}) t->abilities[id] = 0;
      t->abilities[ABIL_INVINCIBLE] = invincible ? 1 : 0;
      t->hp = t->max_hp = 500;
      t->shield = 0;
      apply(c.type, player_unit, t);
      EXPECT_EQ(t->hp, invincible ? 500 : 500 - c.amount);
      // Every pass uses cell (30, 22), so the old target has to leave the grid before the next one
      // is made.
      unit_grid_remove(t);
      t->defeated = 1;
    }
  }
}

TEST_F(SplitBarriers, BarriersAndCountedBuffs) {
  struct Case {
    const TaskType* type;
    std::vector<int> given;
  };
  const Case cases[] = {
      {&tas_exe_eff_doubledef, {ABIL_PHYS_BARRIER, ABIL_MAGIC_BARRIER}},
      {&tas_exe_eff_powdef, {ABIL_PHYS_BARRIER}},
      {&tas_exe_eff_magdef, {ABIL_MAGIC_BARRIER}},
      {&tas_exe_eff_lightbarrier, {ABIL_LIGHT_WALL}},
      {&tas_exe_eff_power_stock, {ABIL_STORED_POWER}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type->name);
    Unit* t = make_monster(5, 30, 22);
    // Starting from zero, a nonzero value afterwards can only come from the effect.
    for (int id : {ABIL_PHYS_BARRIER, ABIL_MAGIC_BARRIER, ABIL_LIGHT_WALL, ABIL_STORED_POWER}) t->abilities[id] = 0;
    apply(c.type, t, t);
    // All four are checked, not only the given ones: the physical barrier alone must leave the
    // magic barrier at 0.
    for (int id : {ABIL_PHYS_BARRIER, ABIL_MAGIC_BARRIER, ABIL_LIGHT_WALL, ABIL_STORED_POWER}) {
      const bool wanted = std::find(c.given.begin(), c.given.end(), id) != c.given.end();
      EXPECT_EQ(t->abilities[id] != 0, wanted) << "ability " << id;
    }
    unit_grid_remove(t);
    t->defeated = 1;
  }
}

}  // namespace
