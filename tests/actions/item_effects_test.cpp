// The effects on carried items and on learned skills: what each does to the inventory, the
// skill tree and the monster rows, the answers they give, and the edge cases that bite
// (full inventory, worn equipment, staffs, immunity, boss parts and dolls).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "actions/action.h"
#include "core/task_types.h"
#include "data/ability_table.h"
#include "data/item_table.h"
#include "data/job_table.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "data/skill_table.h"
#include "dungeon/conditions.h"
#include "dungeon/floor_map.h"
#include "files/rules.h"
#include "../dungeon/dungeon_fixture.h"
#include "action_probe.h"

namespace {

// The n-th kind (0 first) of the category.
int kind_of(int category, int n = 0) {
  // The order of the conditions matters: `n` is decremented only for a row of the right category
  // that has a name, so unnamed rows are not counted. For `n` = 1 the first match compares 1 with
  // 0 and lowers `n` to 0, and the second match is returned. The result is -1 when the category
  // has too few named kinds.
  for (int k = 0; k < ITEM_KIND_COUNT; k++)
    if (item_table[k].category == category && item_table[k].kind_name[0] && n-- == 0) return k;
  return -1;
}

// Fixture for effects on the inventory and the skill tree. A test fills the inventory with
// `carry`, runs one effect with `apply`, then reads the outcome from `replies`, `said` and the
// items themselves.
class ItemEffects : public KillingProbeFixture {
 protected:
  // The base fixture's inventory is freed together with its items and replaced by an empty one, so
  // tests can check exact counts and positions. This has to follow the base `SetUp`, which
  // provides the list.
  void SetUp() override {
    KillingProbeFixture::SetUp();
    plist_destroy(inventory, floor_object_free_any);
    inventory = plist_new();
  }
  void TearDown() override {
    KillingProbeFixture::TearDown();
  }

  // A carried, uncursed item of the kind.
  FloorObject* carry(int kind) {
    // The inventory owns the new item from here on, and the returned pointer is only borrowed. It
    // must not be read after an effect that destroys or replaces the item. The curse flag is
    // cleared so that tests counting curses start from zero.
    FloorObject* item = item_create(kind);
    item->item->cursed = 0;
    plist_append(inventory, item);
    return item;
  }
  // The log and the replies are cleared before each effect, so `said()` and `replies` describe
  // only the latest call. User and target both default to the player, as when the player reads a
  // scroll.
  void apply(const TaskType* effect, FloorObject* item = nullptr, Unit* user = nullptr, Unit* target = nullptr) {
    mes_log_clear();
    replies.clear();
    effect_apply(probe, effect, user ? user : player_unit, target ? target : player_unit, item, ACT_EFFECT_DONE, 0,
                 0);
  }
  // Compares addresses without reading through `item`, so it can be asked about an item that an
  // effect has already freed.
  bool carried(const FloorObject* item) const {
    for (int i = 0; i < inventory->count; i++)
      if (inventory->items[i] == item) return true;
    return false;
  }
  std::string said() const { return mes_log_text(); }

};

// The expected replies after one `apply`: a single done code. An effect that answered twice, or
// not at all, would fail the comparison.
const std::vector<int> answered = {ACT_EFFECT_DONE};

TEST_F(ItemEffects, IdentifyingKnowsTheWholeCategoryOfCarriedItems) {
  FloorObject* herb = carry(kind_of(CAT_GRASS, 0));
  FloorObject* other_herb = carry(kind_of(CAT_GRASS, 1));
  FloorObject* scroll = carry(kind_of(CAT_SCROLL, 0));
  // Only one herb is chosen, yet both must become identified, and so must the second herb's kind
  // in the run's knowledge. The scroll belongs to another category and stays unknown.
  apply(&task_exe_eff_sikibetu_object, herb);
  EXPECT_EQ(replies, answered);
  EXPECT_TRUE(herb->item->identified && other_herb->item->identified);
  EXPECT_TRUE(kind_knowledge(other_herb->item->kind_row).kind_identified);
  EXPECT_FALSE(scroll->item->identified || kind_knowledge(scroll->item->kind_row).kind_identified);
  // The message shows the item's icon as a two-byte code: `#`, then the low byte of `picture` less
  // 0x40 with the top bit set. A low byte of 0x45, for example, gives 0x05 and then 0x85.
  const std::string icon = {'#', static_cast<char>(((herb->picture & 0xFF) - 0x40) | 0x80)};
  EXPECT_NE(said().find("@6" + icon), std::string::npos) << said();
}

TEST_F(ItemEffects, MultiplyingMakesANewItemOfTheKindOrNothingForAnOrb) {
  FloorObject* orb = carry(kind_of(CAT_ORB));
  apply(&task_exe_eff_zousyoku_object, orb);
  EXPECT_EQ(inventory->count, 1);
  EXPECT_EQ(said(), "しかし何も起こらなかった。?");

  FloorObject* herb = carry(kind_of(CAT_GRASS));
  apply(&task_exe_eff_zousyoku_object, herb);
  EXPECT_EQ(replies, answered);
  // Orb, herb and the new herb make three, and the copy is appended at the end, at index 2. It
  // must be an object of its own, since two entries for one object would be freed twice.
  ASSERT_EQ(inventory->count, 3);
  FloorObject* twin = static_cast<FloorObject*>(inventory->items[2]);
  EXPECT_NE(twin, herb);
  EXPECT_EQ(item_kind(twin), item_kind(herb));
  EXPECT_NE(said().find("を増殖させた。"), std::string::npos);
}

TEST_F(ItemEffects, MultiplyingWithAFullInventoryDropsTheNewItemAtTheReadersFeet) {
  // A page holds 11 items. Filling the inventory to the last place leaves no room for the copy, so
  // the count has to stay the same while one object appears on the floor.
  const int capacity = player_unit->player->pages * 11;
  FloorObject* herb = nullptr;
  for (int i = 0; i < capacity; i++) herb = carry(kind_of(CAT_GRASS));
  apply(&task_exe_eff_zousyoku_object, herb);
  EXPECT_EQ(inventory->count, capacity);
  ASSERT_EQ(floor_objects->count, 1);
  const FloorObject* dropped = static_cast<FloorObject*>(floor_objects->items[0]);
  EXPECT_EQ(item_kind(dropped), item_kind(herb));
  // The drop may land on the player's own square or on one of its neighbours, hence a distance of
  // at most 1 on each axis.
  EXPECT_LE(std::abs(dropped->x - player_unit->x), 1);
  EXPECT_LE(std::abs(dropped->y - player_unit->y), 1);
}

TEST_F(ItemEffects, DestroyingWornEquipmentTakesItOffFirst) {
  FloorObject* weapon = carry(kind_of(CAT_WEAPON));
  weapon->item->slots[0] = {ABIL_SEE_INVISIBLE, 1};
  // Setting `equipped` does not change the unit's abilities by itself; `player_equip_abilities`
  // carries them over. The assertion after it makes sure the ability was really there, otherwise
  // the zero checked at the end would prove nothing.
  weapon->item->equipped = 1;
  player_equip_abilities();
  ASSERT_NE(player_unit->abilities[ABIL_SEE_INVISIBLE], 0);
  apply(&task_exe_eff_hakai_object, weapon);
  EXPECT_EQ(replies, answered);
  EXPECT_EQ(inventory->count, 0);
  EXPECT_EQ(player_unit->abilities[ABIL_SEE_INVISIBLE], 0) << "the weapon's ability leaves with it";
  EXPECT_NE(said().find("は破壊されて無くなってしまった。"), std::string::npos);
}

TEST_F(ItemEffects, ADestroyedStaffLastsUntilItsRoomAttackIsOver) {
  FloorObject* staff = carry(kind_of(CAT_STAFF));
  apply(&task_exe_eff_hakai_object, staff);
  // Unlike other items, a staff gives no answer straight away. It stays in the inventory while its
  // attack runs, and is removed and answered for once that is over.
  EXPECT_TRUE(replies.empty());
  EXPECT_TRUE(carried(staff));
  EXPECT_NE(said().find("は破壊されると同時に大量の魔力を放出した。"), std::string::npos);
  // The attack advances by frames. The limit of 600 turns an attack that never ends into a failed
  // check instead of a hang.
  for (int i = 0; i < 600 && replies.empty(); i++) task_run_frame();
  EXPECT_EQ(replies, answered);
  EXPECT_EQ(inventory->count, 0);
}

TEST_F(ItemEffects, BreadTakesThePlaceOfTheItem) {
  FloorObject* ring = carry(kind_of(CAT_RING));
  ring->item->slots[0] = {ABIL_SEE_INVISIBLE, 1};
  ring->item->equipped = 1;
  player_equip_abilities();
  apply(&task_exe_eff_pan_object, ring);
  EXPECT_EQ(replies, answered);
  // The count stays at one because the ring goes and an item of kind 166 comes in. The ring was
  // worn, so its ability must be withdrawn as well. `ring` is not read after the effect.
  ASSERT_EQ(inventory->count, 1);
  EXPECT_EQ(item_kind(static_cast<FloorObject*>(inventory->items[0])), 166);
  EXPECT_EQ(player_unit->abilities[ABIL_SEE_INVISIBLE], 0);
  EXPECT_NE(said().find("になった。"), std::string::npos);
}

TEST_F(ItemEffects, OnlyFoodTakesAScent) {
  struct Case {
    int category;
    bool scented;
  };
  const Case cases[] = {{CAT_GRASS, true}, {CAT_MEAT, true},   {CAT_MANA, true},
                        {CAT_BREAD, true}, {CAT_SCROLL, false}, {CAT_WEAPON, false}};
  for (const Case& c : cases) {
    // Items from earlier cases stay in the inventory, which does no harm because the effect
    // changes only the item it is given.
    FloorObject* item = carry(kind_of(c.category));
    apply(&task_exe_eff_smell_object, item);
    EXPECT_EQ(item->item->smell, c.scented ? 1 : 0) << c.category;
    // The two sides must agree: the message that nothing happened appears exactly when the item
    // takes no scent.
    EXPECT_EQ(said() == "しかし何も起こらなかった。?", !c.scented) << c.category;
    EXPECT_EQ(replies, answered);
  }
}

TEST_F(ItemEffects, EffectsOnAChosenItemGivenNoneChangeNothingAndAnswer) {
  // These effects expect a chosen item and here get null. They must still answer, or the task that
  // started them would never go on.
  for (const TaskType* effect : {&task_exe_eff_sikibetu_object, &task_exe_eff_kyouka_object,
                                 &task_exe_eff_zousyoku_object, &task_exe_eff_hakai_object, &task_exe_eff_pan_object,
                                 &task_exe_eff_smell_object, &task_exe_eff_composition_sc_object}) {
    apply(effect);
    EXPECT_EQ(replies, answered) << effect->name;
    EXPECT_EQ(said(), "しかし何も起こらなかった。?") << effect->name;
    EXPECT_EQ(inventory->count, 0) << effect->name;
  }
}

TEST_F(ItemEffects, CursesAndUncurses) {
  FloorObject* herb = carry(kind_of(CAT_GRASS));
  FloorObject* uncurse_scroll = carry(ITEM_KIND_SCROLL_UNCURSE);
  // No item is passed, because this curse goes over the whole inventory and leaves out only the
  // uncurse scroll.
  apply(&task_exe_eff_curse_object);
  EXPECT_EQ(herb->item->cursed, 1);
  EXPECT_EQ(uncurse_scroll->item->cursed, 0) << "the uncurse scroll is never cursed";
  EXPECT_EQ(said(), "所持アイテムが呪われてしまった！?");

  // The chosen scroll is not cursed, so the single-item effect reports that nothing happened. The
  // herb keeps its curse, which the next effect, working on all items, then lifts.
  apply(&task_exe_eff_kaijyu_object, uncurse_scroll);
  EXPECT_EQ(said(), "しかし何も起こらなかった。?");
  apply(&task_exe_eff_allkaijyu_object);
  EXPECT_EQ(herb->item->cursed, 0);
  EXPECT_EQ(said(), "所持アイテムの呪いを解き放った。?");
  apply(&task_exe_eff_allkaijyu_object);
  EXPECT_EQ(said(), "しかし何も起こらなかった。?") << "nothing was cursed";

  // Cursed again by hand, since the effect on all items has just lifted the curse and the
  // single-item effect needs one to remove.
  herb->item->cursed = 1;
  apply(&task_exe_eff_kaijyu_object, herb);
  EXPECT_EQ(herb->item->cursed, 0);
  EXPECT_NE(said().find("の呪いを解き放った。"), std::string::npos);
  EXPECT_EQ(replies, answered);
}

TEST_F(ItemEffects, CurseImmunityWardsOffTheCurseScrollAndTheEvilEye) {
  FloorObject* herb = carry(kind_of(CAT_GRASS));
  player_unit->player->base_abilities[ABIL_CURSE_IMMUNE] = 1;
  // The base ability takes effect only once the unit's current abilities are rebuilt from it.
  unit_recompute_abilities(player_unit);
  apply(&task_exe_eff_curse_object);
  EXPECT_EQ(said(), "しかし何も起こらなかった。?");
  Unit* eye = make_monster(79, 22, 21);
  // Here the monster is the user and the player the target, the reverse of the usual roles. A
  // curse that is warded off is still answered.
  apply(&tas_exe_eff_enemy_curese_object, nullptr, eye, player_unit);
  EXPECT_EQ(herb->item->cursed, 0);
  EXPECT_EQ(replies, answered);
}

TEST_F(ItemEffects, TheEvilEyeCursesOneItemPerPassAndNeverTheUncurseScroll) {
  struct Case {
    int user_row;
    int cursed;
  };
  // The number of passes depends on the user's monster row: three for row 79, two for row 78 and
  // one for row 1.
  for (const Case& c : {Case{79, 3}, Case{78, 2}, Case{1, 1}}) {
    plist_destroy(inventory, floor_object_free_any);
    inventory = plist_new();
    FloorObject* scroll = carry(ITEM_KIND_SCROLL_UNCURSE);
    // Four herbs can be cursed, one more than the largest number of passes, so the supply never
    // limits the count. An exact count of 3 also shows that no pass is spent on an item already
    // cursed.
    for (int i = 0; i < 4; i++) carry(kind_of(CAT_GRASS));
    Unit* eye = make_monster(c.user_row, 22, 21);
    apply(&tas_exe_eff_enemy_curese_object, nullptr, eye, player_unit);
    int cursed = 0;
    for (int i = 0; i < inventory->count; i++) cursed += static_cast<FloorObject*>(inventory->items[i])->item->cursed;
    EXPECT_EQ(cursed, c.cursed) << c.user_row;
    EXPECT_EQ(scroll->item->cursed, 0);
  }
}

TEST_F(ItemEffects, TheEvilEyeDefeatsAPlainMonsterButNotAUnique) {
  Unit* plain = make_monster(1, 25, 25);
  // Against a monster the same effect defeats the target instead of cursing items. The second call
  // shows that a unique survives it, though the effect still answers.
  apply(&tas_exe_eff_enemy_curese_object, nullptr, player_unit, plain);
  EXPECT_TRUE(plain->defeated);
  Unit* unique = make_monster(MONSTER_FIRST_UNIQUE, 26, 25);
  apply(&tas_exe_eff_enemy_curese_object, nullptr, player_unit, unique);
  EXPECT_FALSE(unique->defeated);
  EXPECT_EQ(replies, answered);
}

TEST_F(ItemEffects, RingSynthesisMergesIntoAWornRing) {
  // Finds the first kind whose third ability pair is in use, so the material has abilities to hand
  // over. The search relies on the table holding such a kind, as it has no other end.
  int kind = 0;
  while (item_table[kind].pairs[2].id == ABIL_NONE) kind++;
  FloorObject* material = carry(kind);
  apply(&task_exe_eff_composition_sc_object, material);
  EXPECT_EQ(said(), "しかし何も起こらなかった。?") << "no ring is worn";
  EXPECT_TRUE(carried(material));

  FloorObject* worn = carry(kind_of(CAT_RING));
  // The effect picks the worn ring by itself; only the material is passed in. With a ring worn,
  // the material is used up and the ring stays the same object, while without one the material is
  // kept.
  worn->item->equipped = 1;
  apply(&task_exe_eff_composition_sc_object, material);
  EXPECT_EQ(replies, answered);
  EXPECT_FALSE(carried(material));
  EXPECT_TRUE(carried(worn));
}

TEST_F(ItemEffects, TrapsScatteredInACorridorLieAroundThePlayer) {
  // Draws a corridor of 23 squares with one extra square above and one below the player, 25 in
  // all. Only 5 of them lie in the 3 x 3 square around the player, so ten or more traps cannot all
  // fit there and have to spread.
  for (int x = 44; x <= 66; x++) map_set_tile(x, 40, TERRAIN_CORRIDOR);
  for (int y = 39; y <= 41; y++) map_set_tile(55, y, TERRAIN_CORRIDOR);
  // The player leaves the grid before the coordinates change and returns afterwards, so that the
  // grid does not keep the unit at its old square.
  unit_grid_remove(player_unit);
  player_unit->x = 55;
  player_unit->y = 40;
  unit_grid_put(player_unit);
  apply(&task_exe_eff_trap_sc_object);
  EXPECT_EQ(replies, answered);
  EXPECT_EQ(said(), "罠がたくさん出来てしまった。?");
  ASSERT_GE(floor_objects->count, 10);
  ASSERT_LE(floor_objects->count, 20);
  // item_drop spreads them from the 3 x 3 square along the corridor when the square is full.
  for (int i = 0; i < floor_objects->count; i++) {
    const FloorObject* trap = static_cast<FloorObject*>(floor_objects->items[i]);
    EXPECT_EQ(trap->class_, OBJECT_TRAP);
    // A trap outside the corridor, inside a room, would give a room index here instead of -1.
    EXPECT_EQ(room_at(trap->x, trap->y), -1);
  }
}

// ---- forgetting and sealing -------------------------------------------------------------------

class Forgetting : public ItemEffects {
 protected:
  // Starts from an empty skill tree, skill list and shortcuts, so that a test's own nodes are the
  // only candidates for forgetting.
  void SetUp() override {
    ItemEffects::SetUp();
    PlayerData* d = player_unit->player;
    std::memset(d->node_learned, 0, sizeof d->node_learned);
    for (int i = 0; i < PLAYER_SKILLS; i++) d->skills[i] = SKILL_NONE;
    for (int& s : d->shortcuts) s = SKILL_NONE;
    std::memset(d->nodes, 0, sizeof d->nodes);
    // Zeroing alone does not mark the end of the tree, so the type of each node is set to
    // `NODE_END`. Nodes that a test does not fill in keep that mark.
    for (int i = 0; i < PLAYER_NODES; i++) d->nodes[i][0] = NODE_END;
  }
  // Fills one row of the tree. Only the tree changes: a test that needs the skill in the list, or
  // the ability in the base table, has to set that itself.
  void node(int i, int type, int id, int amount, bool learned) {
    PlayerData* d = player_unit->player;
    d->nodes[i][0] = type;
    d->nodes[i][1] = id;
    d->nodes[i][2] = amount;
    d->node_learned[i] = learned;
  }
};

TEST_F(Forgetting, ASkillLearnedTwiceIsForgottenWithBothNodesAndLeavesTheListOnce) {
  PlayerData* d = player_unit->player;
  // Skill 7 is the only skill learned, so the choice of what to forget has a single outcome
  // whatever is drawn. The learned empty node between the two copies must be passed over without
  // ending the search.
  node(0, NODE_SKILL, 7, 0, true);
  node(1, NODE_EMPTY, 0, 0, true);
  node(2, NODE_SKILL, 7, 0, true);
  const int list[] = {3, 7, 9};
  for (int i = 0; i < 3; i++) d->skills[i] = list[i];
  d->shortcuts[0] = 7;
  d->shortcuts[1] = 3;
  d->shortcuts[2] = 7;
  apply(&tas_exe_eff_kyojyaku);
  EXPECT_EQ(replies, answered);
  EXPECT_EQ(d->node_learned[0] + d->node_learned[2], 0);
  EXPECT_EQ(d->node_learned[1], 1) << "only skill nodes are touched";
  // The list closes the gap: 3, 7, 9 becomes 3, 9 and the end marker.
  EXPECT_EQ(d->skills[0], 3);
  EXPECT_EQ(d->skills[1], 9);
  EXPECT_EQ(d->skills[2], SKILL_NONE);
  EXPECT_EQ(d->shortcuts[0], SKILL_NONE);
  EXPECT_EQ(d->shortcuts[1], 3);
  EXPECT_EQ(d->shortcuts[2], 7) << "the third shortcut stays registered";
  EXPECT_EQ(said(), std::string(skill_table[7].name) + "のスキルを忘れてしまった。?");
}

TEST_F(Forgetting, TheFirstRulesKeepTheShortcuts) {
  PlayerData* d = player_unit->player;
  // Under rules version 1 the skill still leaves the list, but the shortcut goes on pointing to
  // it.
  rules_version = 1;
  node(0, NODE_SKILL, 7, 0, true);
  d->skills[0] = 7;
  d->shortcuts[0] = 7;
  apply(&tas_exe_eff_kyojyaku);
  EXPECT_EQ(d->skills[0], SKILL_NONE);
  EXPECT_EQ(d->shortcuts[0], 7);
}

TEST_F(Forgetting, AFullSkillListGetsItsEndMarker) {
  PlayerData* d = player_unit->player;
  node(0, NODE_SKILL, 7, 0, true);
  // All the places are taken, so the list has no end marker to move along with the rest. Removing
  // index 5 shifts the later entries down by one, and the freed last place must be written
  // explicitly, or the last skill would appear twice.
  for (int i = 0; i < PLAYER_SKILLS; i++) d->skills[i] = i == 5 ? 7 : 3;
  apply(&tas_exe_eff_kyojyaku);
  EXPECT_EQ(d->skills[5], 3);
  EXPECT_EQ(d->skills[PLAYER_SKILLS - 2], 3);
  EXPECT_EQ(d->skills[PLAYER_SKILLS - 1], SKILL_NONE);
}

TEST_F(Forgetting, AnAbilityIsForgottenByItsAmountOrByOne) {
  struct Case {
    int amount;
    int drop;
  };
  // An amount of 0 counts as 1, so the ability goes from 5 to 4; an amount of 3 takes it from 5 to
  // 2. The loop sets the node and the base value anew, because the first case has used them up.
  for (const Case& c : {Case{0, 1}, Case{3, 3}}) {
    PlayerData* d = player_unit->player;
    node(0, NODE_ABILITY, 100, c.amount, true);
    node(1, NODE_SKILL, 7, 0, true);
    d->base_abilities[100] = 5;
    apply(&tas_exe_eff_boukyaku);
    EXPECT_EQ(d->node_learned[0], 0);
    // Only ability nodes are candidates for this effect, so the learned skill stays.
    EXPECT_EQ(d->node_learned[1], 1);
    EXPECT_EQ(d->base_abilities[100], 5 - c.drop) << c.amount;
    EXPECT_EQ(player_unit->abilities[100], 5 - c.drop) << "the abilities are rebuilt";
    EXPECT_NE(said().find("の能力を忘れてしまった。"), std::string::npos);
  }
}

TEST_F(Forgetting, NothingLearnedNothingForgotten) {
  // The tree holds no learned node after `SetUp`. Both effects must say so and answer, and must
  // not go on with a node that was never found.
  for (const TaskType* effect : {&tas_exe_eff_kyojyaku, &tas_exe_eff_boukyaku}) {
    apply(effect);
    EXPECT_EQ(said(), "しかし何も起こらなかった。?");
    EXPECT_EQ(replies, answered);
  }
}

TEST_F(Forgetting, SealingReachesTheWholeSpeciesButNeverBossPartsOrDolls) {
  Unit* a = make_monster(1, 25, 25);
  Unit* b = make_monster(1, 27, 25);
  Unit* other = make_monster(2, 29, 25);
  // Ability 61 is set on both monsters of row 1, but only `a` is targeted. Its loss on `b` shows
  // that the seal works through the species, while the monster of row 2 keeps its state.
  a->abilities[61] = 1;
  b->abilities[61] = 1;
  apply(&tas_exe_eff_kyojyaku, nullptr, player_unit, a);
  // The seal is also recorded in the run flags of the monster's row, apart from the units now on
  // the floor.
  EXPECT_EQ(monster_run_flags[1].skill_sealed, 1);
  EXPECT_EQ(b->abilities[ABIL_SKILL_SEAL], 1);
  EXPECT_EQ(b->abilities[61], 0);
  EXPECT_EQ(other->abilities[ABIL_SKILL_SEAL], 0);
  EXPECT_NE(said().find("のスキルを封印した。"), std::string::npos);

  apply(&tas_exe_eff_boukyaku, nullptr, player_unit, a);
  EXPECT_EQ(monster_run_flags[1].ability_sealed, 1);
  EXPECT_EQ(b->abilities[ABIL_ABILITY_SEAL], 1);

  for (int row : {MONSTER_ICE_DRAGON, MONSTER_DOLL}) {
    Unit* spared = make_monster(row, 33, 22);
    for (const TaskType* effect : {&tas_exe_eff_kyojyaku, &tas_exe_eff_boukyaku}) {
      apply(effect, nullptr, player_unit, spared);
      EXPECT_EQ(replies, answered);
      // A spared target gives no message at all, not even the one that nothing happened, but the
      // effect is still answered.
      EXPECT_EQ(said(), "") << row;
    }
    EXPECT_EQ(monster_run_flags[row].skill_sealed + monster_run_flags[row].ability_sealed, 0);
    EXPECT_EQ(spared->abilities[ABIL_SKILL_SEAL] + spared->abilities[ABIL_ABILITY_SEAL], 0);
    // Retired before the next row's monster is placed on the same square.
    spared->defeated = 1;
  }
}

}  // namespace
