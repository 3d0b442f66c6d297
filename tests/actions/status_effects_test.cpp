// Condition, theft, corrosion and staff-hit effects started through effect_apply under a probe
// parent.
#include "actions/status_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/action.h"
#include "core/random.h"
#include "core/task_types.h"
#include "data/monster_table.h"
#include "dungeon/conditions.h"
#include "../dungeon/dungeon_fixture.h"

namespace {

constexpr int HERB = 6;

class StatusEffects : public ProbeFixture {
 protected:
  void SetUp() override {
    ProbeFixture::SetUp();
  }
  // A slime (row 1, a random drop kind, no item limit) or another row, without abilities.
  Unit* plain_monster(int x = 25, int y = 25, int row = 1) {
    // The row's own abilities are wiped so that none of them can alter an effect, and the HP is
    // fixed at 500 for the tests that compare it.
    Unit* m = make_monster(row, x, y);
    for (int k = 0; k < ABILITY_SLOTS; k++) m->abilities[k] = 0;
    m->hp = m->max_hp = 500;
    return m;
  }
  // Suits effects that answer within the call. One that needs frames to finish, such as the
  // knocked-away item, has to call effect_apply directly.
  void apply(const TaskType* type, Unit* user, Unit* target) {
    answers.clear();
    effect_apply(probe, type, user, target, nullptr, ACT_EFFECT_DONE, 1, 0);
    EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE}) << type->name;
  }
  // Searches the whole log, older messages included, so a test expecting the same text a second
  // time clears the log first.
  static bool said(const char* fragment) { return mes_log_text().find(fragment) != std::string::npos; }
  // Gives the lowest kind of the category, or -1 if there is none; callers assert on that before
  // creating an item.
  static int first_kind_of(int category) {
    for (int k = 0; k < ITEM_KIND_COUNT; k++)
      if (item_table[k].category == category) return k;
    return -1;
  }
  // A carried item of the kind; worn when asked.
  FloorObject* carry(int kind, bool worn = false) {
    // Appends straight to the inventory without a capacity check. Wearing sets only the flag, so
    // the abilities of worn equipment need player_equip_abilities afterwards.
    FloorObject* item = item_create(kind);
    item->item->equipped = worn ? 1 : 0;
    plist_append(inventory, item);
    return item;
  }
  // Looks for this very item by pointer; another of the same kind does not count.
  static bool carried(const FloorObject* item) {
    for (int i = 0; i < inventory->count; i++)
      if (inventory->items[i] == item) return true;
    return false;
  }
};

TEST_F(StatusEffects, ConditionsLastTheirTurnsOnMonstersAndOnThePlayer) {
  struct Case {
    const TaskType* type;
    int id;
    int monster_turns, player_turns;
  };
  const Case cases[] = {
      {&tas_exe_eff_poison, ABIL_POISON, 30, 30},
      {&tas_exe_eff_sleep, ABIL_SLEEP, 4, 4},
      {&tas_exe_eff_stan, ABIL_PARALYSIS, 15, 10},
      {&tas_exe_eff_kanasibari, ABIL_PARALYSIS, 15, 10},
      {&tas_exe_eff_confuse, ABIL_CONFUSION, 15, 20},
      {&tas_exe_eff_berserk, ABIL_BERSERK, 10, 20},
      {&tas_exe_eff_charm, ABIL_CHARM, 10, 10},
      {&tas_exe_eff_tokugifuuinn, ABIL_SKILL_SEAL, 50, 50},
      {&tas_exe_eff_nouryokufuuinn, ABIL_ABILITY_SEAL, 50, 50},
      {&tas_exe_eff_chain, ABIL_CHAIN, 15, 15},
      {&tas_exe_eff_muteki, ABIL_INVINCIBLE, 100, 10},
      {&tas_exe_eff_timerbombset, ABIL_TIME_BOMB, 4, 3},
  };
  Unit* p = player_unit;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type->name);
    Unit* m = plain_monster();
    apply(c.type, m, m);
    // A monster's turns are read from its abilities directly, the player's from timed_abilities.
    EXPECT_EQ(m->abilities[c.id], c.monster_turns);
    // The monster is taken off its cell because the next case places a new one there.
    m->defeated = 1;
    unit_grid_remove(m);
    // Earlier conditions are wiped so each case starts without any. Paralysis comes up twice in
    // the table, and the second must not meet what the first left behind.
    for (int k = 0; k < ABILITY_SLOTS; k++) p->player->timed_abilities[k] = 0;
    unit_recompute_abilities(p);
    apply(c.type, p, p);
    EXPECT_EQ(p->player->timed_abilities[c.id], c.player_turns);
  }
}

TEST_F(StatusEffects, TheCurseBringsFourConditionsInOrder) {
  Unit* m = plain_monster();
  // One effect sets all four; charm, paralysis and poison get the same turns as a monster gets
  // from the single effects: 10, 15 and 30.
  apply(&tas_exe_eff_badstatus, player_unit, m);
  EXPECT_EQ(m->abilities[ABIL_CHARM], 10);
  EXPECT_EQ(m->abilities[ABIL_PARALYSIS], 15);
  EXPECT_EQ(m->abilities[ABIL_UNDEAD], 80);
  EXPECT_EQ(m->abilities[ABIL_POISON], 30);
}

TEST_F(StatusEffects, EyeDropsGiveSightForGoodAndKillTheEyeMonsters) {
  Unit* p = player_unit;
  apply(&tas_exe_eff_megusuri, p, p);
  EXPECT_EQ(p->player->timed_abilities[ABIL_SEE_INVISIBLE], -1024);
  EXPECT_EQ(p->player->timed_abilities[ABIL_TRAP_SIGHT], -1024);
  // The effective abilities must show the sight as well, without the test recomputing them.
  EXPECT_NE(p->abilities[ABIL_SEE_INVISIBLE], 0);
  Unit* eye = make_monster(77, 25, 25);
  // With 500 HP, a defeat cannot be put down to a few points of damage.
  eye->hp = eye->max_hp = 500;
  apply(&tas_exe_eff_megusuri, p, eye);
  EXPECT_TRUE(eye->defeated);
  Unit* other = plain_monster(26, 26);
  apply(&tas_exe_eff_megusuri, p, other);
  EXPECT_FALSE(other->defeated);
}

TEST_F(StatusEffects, AMonsterIsRobbedOfGoldOnce) {
  Unit* p = player_unit;
  p->ranged_attack = 10;
  p->player->gold = 0;
  Unit* m = plain_monster();
  m->monster->summoned = 0;
  apply(&tas_exe_eff_pickgold, p, m);
  // The amount is random, so only its bounds are checked, for a ranged attack of 10.
  EXPECT_GE(p->player->gold, 80);
  EXPECT_LE(p->player->gold, 160);
  EXPECT_TRUE(said("ゴールドを盗み取った。"));
  // Kept because the first haul is not known beforehand; the second attempt must leave it
  // unchanged.
  const int gold = p->player->gold;
  apply(&tas_exe_eff_pickgold, p, m);
  EXPECT_EQ(p->player->gold, gold);
  EXPECT_TRUE(said("はゴールドを持っていない。"));
}

TEST_F(StatusEffects, StealingTakesTheBagThenTheDropOnce) {
  Unit* p = player_unit;
  Unit* m = plain_monster();
  FloorObject* bagged = item_create(HERB);
  plist_append(m->monster->bag, bagged);
  const int before = inventory->count;
  // The three attempts run in a fixed order: the first empties the bag, the second takes the drop
  // and sets no_drop, and the third finds nothing left.
  apply(&tas_exe_eff_pickitem, p, m);
  EXPECT_TRUE(carried(bagged)) << "the bag's last item first";
  EXPECT_EQ(bagged->noticed, 1);
  apply(&tas_exe_eff_pickitem, p, m);
  EXPECT_EQ(inventory->count, before + 2) << "then the drop item";
  EXPECT_EQ(m->monster->no_drop, 1) << "it will drop nothing when defeated";
  // Cleared so that the failure message can only come from the third attempt.
  mes_log_clear();
  apply(&tas_exe_eff_pickitem, p, m);
  EXPECT_EQ(inventory->count, before + 2);
  EXPECT_TRUE(said("は盗みに失敗した。"));
}

TEST_F(StatusEffects, TheftFailsWithAFullInventoryOrAHealthyTarget) {
  Unit* p = player_unit;
  Unit* m = plain_monster();
  while (inventory->count < p->player->pages * 11) carry(HERB);
  apply(&tas_exe_eff_pickitem, p, m);
  // The drop must still be there after a failed theft; no_drop is set only when it is really
  // taken.
  EXPECT_EQ(m->monster->no_drop, 0);
  EXPECT_TRUE(said("は盗みに失敗した。"));
  // Frees one place, so that the next failure is due to the target's HP and not to the full
  // inventory.
  FloorObject* last = static_cast<FloorObject*>(plist_pop(inventory));
  floor_object_free(last);
  // The skill's theft needs the target at a fifth of its HP or less.
  m->hp = 101;
  // The attempt with the full inventory logged the same failure text.
  mes_log_clear();
  apply(&tas_exe_eff_pickitem_skill, p, m);
  EXPECT_EQ(m->monster->no_drop, 0);
  EXPECT_TRUE(said("は盗みに失敗した。"));
  // A fifth of 500 is 100, so 101 is refused and exactly 100 is accepted.
  m->hp = 100;
  apply(&tas_exe_eff_pickitem_skill, p, m);
  EXPECT_EQ(m->monster->no_drop, 1);
}

TEST_F(StatusEffects, StolenArrowsGoOntoTheirStack) {
  Unit* p = player_unit;
  Unit* m = plain_monster();
  // The second arrow kind, which belongs to arrow_stacks[1].
  FloorObject* arrows = item_create(ITEM_ARROW_FIRST + 1);
  arrows->item->count = 7;
  plist_append(m->monster->bag, arrows);
  const int stack = p->player->arrow_stacks[1]->item->count;
  const int before = inventory->count;
  apply(&tas_exe_eff_pickitem, p, m);
  EXPECT_EQ(p->player->arrow_stacks[1]->item->count, stack + 7);
  // The seven arrows are added to the stack's count, so they take up no inventory place.
  EXPECT_EQ(inventory->count, before);
  EXPECT_EQ(m->monster->bag->count, 0);
}

TEST_F(StatusEffects, AThiefFacingOnlyWornEquipmentTakesNothingSilently) {
  const int weapon = first_kind_of(CAT_WEAPON);
  ASSERT_GE(weapon, 0);
  while (inventory->count > 0) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));
  carry(weapon, true);
  carry(weapon, true);
  Unit* m = plain_monster();
  SeedRandom(4);
  for (int i = 0; i < 10; i++) random_next();  // 5n draws, n = 2
  // The eleventh output after seeding. If the theft draws exactly ten numbers, the first draw
  // after it gives this value; one draw more or less would not.
  const uint32_t next = random_next();
  SeedRandom(4);
  mes_log_clear();
  // The roles are swapped here: the monster steals from the player.
  apply(&tas_exe_eff_pickitem, m, player_unit);
  EXPECT_EQ(inventory->count, 2);
  EXPECT_EQ(m->monster->bag->count, 0);
  EXPECT_EQ(mes_log_text(), "");
  EXPECT_EQ(random_next(), next);
}

// ひとくち (row 20) swallows one item at most.
TEST_F(StatusEffects, AMonsterSwallowsOnlyBelowItsLimit) {
  Unit* m = plain_monster(25, 25, 20);
  while (inventory->count > 0) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));
  FloorObject* herb = carry(HERB);
  ASSERT_EQ(monster_item_limit(monster_table[20]), 1);
  // One item received already reaches the limit of 1, so the first try is refused; set back to 0,
  // the second succeeds and counts up to 1.
  m->monster->items_received = 1;
  apply(&tas_exe_eff_eatitem, m, player_unit);
  EXPECT_TRUE(carried(herb));
  m->monster->items_received = 0;
  apply(&tas_exe_eff_eatitem, m, player_unit);
  EXPECT_FALSE(carried(herb));
  EXPECT_EQ(m->monster->items_received, 1);
  EXPECT_EQ(m->monster->bag->count, 1);
  EXPECT_TRUE(said("を飲み込んでしまった。"));
}

TEST_F(StatusEffects, AKnockedAwayItemLeavesTheWearerAndTheEffectAnswersOnce) {
  const int weapon = first_kind_of(CAT_WEAPON);
  ASSERT_GE(weapon, 0);
  FloorObject* worn = carry(weapon, true);
  // Needed because carry only sets the worn flag.
  player_equip_abilities();
  Unit* m = plain_monster(22, 21);
  m->dir[0] = {-1, 0};
  m->slot = 0;
  answers.clear();
  // Called directly, since the answer comes only after the item's flight and the check in apply
  // would be too early.
  effect_apply(probe, &tas_exe_eff_equipitem_blow, m, player_unit, nullptr, ACT_EFFECT_DONE, -1, 0);
  EXPECT_FALSE(carried(worn));
  EXPECT_EQ(worn->item->equipped, 0);
  EXPECT_TRUE(said("は吹き飛ばされてしまった。"));
  // Runs frames until the answer arrives, with a cap of 200 so that a missing answer fails the
  // test and does not hang it.
  for (int i = 0; i < 200 && answers.empty(); i++) task_run_frame();
  // Further frames give a second, unwanted answer the chance to show up.
  for (int i = 0; i < 5; i++) task_run_frame();
  EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE}) << "answered once, when the flight is over";
  // Nothing worn, nothing flies: the answer comes at once.
  answers.clear();
  effect_apply(probe, &tas_exe_eff_equipitem_blow, m, player_unit, nullptr, ACT_EFFECT_DONE, -1, 0);
  EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
}

TEST_F(StatusEffects, CorrosionRotsFoodOrMakesThePlayerUndead) {
  const int bread = first_kind_of(CAT_BREAD);
  ASSERT_GE(bread, 0);
  Unit* p = player_unit;
  bool rotted = false, undead = false;
  // Which outcome occurs depends on the seed, so seeds are tried until both have been seen, at
  // most twenty.
  for (int seed = 1; seed <= 20 && !(rotted && undead); seed++) {
    while (inventory->count > 0) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));
    // Kind 169 is what the loaf turns into, so starting with it would hide the change; the next
    // kind is used then.
    FloorObject* loaf = carry(bread == 169 ? bread + 1 : bread);
    // Undead is reset on every pass, so a count of 80 must come from this application.
    p->player->timed_abilities[ABIL_UNDEAD] = 0;
    unit_recompute_abilities(p);
    SeedRandom(seed);
    apply(&tas_exe_eff_fusyoku, p, p);
    const bool is_rotten = item_kind(loaf) == 169;
    const bool is_undead = p->player->timed_abilities[ABIL_UNDEAD] == 80;
    // Comparing two flags for inequality demands exactly one of them.
    EXPECT_NE(is_rotten, is_undead) << "one or the other, seed " << seed;
    rotted = rotted || is_rotten;
    undead = undead || is_undead;
  }
  EXPECT_TRUE(rotted);
  EXPECT_TRUE(undead);

  // Immunity keeps the food; with no food nothing rots.
  p->player->base_abilities[67] = 1;
  unit_recompute_abilities(p);
  for (int seed = 1; seed <= 20; seed++) {
    while (inventory->count > 0) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));
    FloorObject* loaf = carry(bread);
    p->player->timed_abilities[ABIL_UNDEAD] = 1;  // refused as already present
    unit_recompute_abilities(p);
    SeedRandom(seed);
    // Cleared for each seed, so the check after the loop sees the last seed's messages, and either
    // outcome is accepted there.
    mes_log_clear();
    apply(&tas_exe_eff_fusyoku, p, p);
    EXPECT_EQ(item_kind(loaf), bread);
  }
  EXPECT_TRUE(said("は腐った液を浴びたが大丈夫だった。") || said("はすでにアンデッド状態なので効果がなかった。"));
}

TEST_F(StatusEffects, TheStoneBreakerShattersOnlyStone) {
  Unit* stone = plain_monster();
  // The ability that marks a target as stone; plain_monster cleared it, so the other target lacks
  // it.
  stone->abilities[142] = 1;
  Unit* soft = plain_monster(26, 26);
  apply(&tas_exe_eff_kabehakai, player_unit, stone);
  apply(&tas_exe_eff_kabehakai, player_unit, soft);
  apply(&tas_exe_eff_no, player_unit, soft);
  EXPECT_TRUE(stone->defeated);
  // Still at full HP after both the stone breaker and tas_exe_eff_no, so neither did it damage.
  EXPECT_EQ(soft->hp, 500);
}

}  // namespace
