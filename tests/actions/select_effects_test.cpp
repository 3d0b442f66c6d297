// The skills that ask for one of the player's items or skills before acting, driven through the
// real item and skill lists: the endings without a choice, revival, MP extraction, staff
// recharge, arrow making, the hand-over to the item effects, the double cast, the chosen and the
// random enchantment.
#include "actions/select_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "actions/action.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/ability_table.h"
#include "data/monster_table.h"
#include "data/skill_table.h"
#include "dungeon/conditions.h"
#include "dungeon/input.h"
#include "dungeon/menu.h"
#include "dungeon/menu_skills.h"
#include "dungeon/player_actions.h"
#include "../dungeon/dungeon_fixture.h"
#include "../dungeon/sound_probe.h"
#include "platform/kit.h"
#include "platform/kit_test_support.h"

namespace {

// Scans the table in order and returns the id of the first row in the category whose
// permissions[0] is set, skipping `besides` and ITEM_MP_SWAP_STAFF. The result is -1 when nothing
// fits. Callers pass it to carry() unchecked, so a category used here must keep at least one such
// row.
int first_kind_of(int category, int besides = -1) {
  for (const ItemRow& row : item_table)
    if (row.category == category && row.permissions[0] && row.id != besides && row.id != ITEM_MP_SWAP_STAFF)
      return row.id;
  return -1;
}

// `probe` and `answers` are inherited: effects started here report to `probe`, and the codes they
// send are read back from `answers`. Each test begins with an empty pack, so the rows of an item
// list are exactly what the test carried.
class SelectEffects : public ProbeFixture {
 protected:
  void SetUp() override {
    select_headless_without_drawing();
    ASSERT_EQ(KitStartup(), 0);
    ProbeFixture::SetUp();
    sounds = std::make_unique<SoundProbe>();
    input_reset();
    help_line_on = 1;
    while (inventory->count) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));
    player_equip_abilities();
  }
  // Undoes SetUp in reverse: the sound probe goes first, then the base fixture, and the kit that
  // both were built on is shut down last.
  void TearDown() override {
    sounds.reset();
    ProbeFixture::TearDown();
    KitShutdown();
  }

  // Puts a new item at the end of the pack, forced to be unworn and uncursed so that neither state
  // depends on how it was created. A count of -1 keeps the count the item was created with; 0 is a
  // real count, used for a staff with no uses left. An item the skill does not consume stays in
  // the pack, and a looping test has to remove and free it or it would be the first row of the
  // next case's list.
  FloorObject* carry(int kind, int count = -1) {
    FloorObject* o = item_create(kind);
    o->item->equipped = 0;
    o->item->cursed = 0;
    if (count >= 0) o->item->count = count;
    plist_append(inventory, o);
    return o;
  }
  // Clears the answers and the log before the effect starts, not after, because an effect may
  // answer and write its message from inside effect_apply. The unit is both user and target, the
  // player when none is given. ACT_EFFECT_DONE is the code the effect sends back when it ends. The
  // task remains after that answer, so loops kill it themselves.
  Task* start(const TaskType* type, Unit* user = nullptr) {
    answers.clear();
    mes_log_clear();
    if (!user) user = player_unit;
    return effect_apply(probe, type, user, user, nullptr, ACT_EFFECT_DONE, 0, 0);
  }
  static MenuState* state(Task* t) { return static_cast<MenuState*>(t->work); }
  // Null means that no such list is open under the effect, so the tests use this both to reach the
  // list and to check that it has closed.
  static Task* item_list(Task* effect) { return task_find_child(effect, &tas_ctr_itemselect); }
  static Task* skill_list(Task* effect) { return task_find_child(effect, &tas_ctr_skillselect); }
  // The list's first row is chosen (each test carries only what the list should offer first).
  static void choose_first(Task* effect) {
    // A failed assertion leaves this helper only; the calling test carries on with its own checks.
    Task* list = item_list(effect);
    ASSERT_NE(list, nullptr);
    state(list)->cursor = 0;
    task_send(nullptr, list, MENU_DECIDE, nullptr, 0);
  }
  // Compares addresses and never reads the object, so it can be asked about an item that the skill
  // has already consumed.
  bool carried(const FloorObject* o) const {
    return std::find(inventory->items, inventory->items + inventory->count, o) != inventory->items + inventory->count;
  }
  static bool said(const char* text) { return mes_log_text().find(text) != std::string::npos; }
  // Returns a reference, so a test can set a stack as well as read it. The kind must be an arrow
  // kind, as it is turned into an index by subtracting ITEM_ARROW_FIRST.
  int32_t& stack(int kind) { return player_unit->player->arrow_stacks[kind - ITEM_ARROW_FIRST]->item->count; }

  std::unique_ptr<SoundProbe> sounds;
};

// The effects that open an item list, run one after another by the first test with an empty pack
// and again with a filled one. An effect added here needs a fitting item among the four carried
// there, or its list will not open in the second pass.
const TaskType* const item_skill_types[] = {
    &tas_exe_eff_itembreak_skill,        &tas_exe_eff_itemcomposition,       &tas_exe_eff_kaijyu_skill,
    &tas_exe_eff_extraction_from_meet,   &tas_exe_eff_extraction_from_scroll, &tas_exe_eff_extraction_from_staff,
    &tas_exe_eff_extraction_from_equip,  &tas_exe_eff_pouring_staff,         &tas_exe_eff_makearrow_from_meet,
    &tas_exe_eff_makearrow_from_meet_sp, &tas_exe_eff_makearrow_from_equip,  &tas_exe_eff_makearrow_from_equip_sp,
    &tas_exe_eff_sosei1,                 &tas_exe_eff_sosei2,                &tas_exe_eff_sosei3,
};

}  // namespace

TEST_F(SelectEffects, WithoutAFittingItemTheSkillEndsAndACancelEndsItExceptTheSynthesis) {
  for (const TaskType* type : item_skill_types) {
    SCOPED_TRACE(type->name);
    Task* effect = start(type);
    EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE}) << "answered from inside the list's start";
    EXPECT_TRUE(said("魔法をかける対象がない。"));
    EXPECT_EQ(item_list(effect), nullptr);
    task_kill(effect);
  }

  // One item of every kind the lists offer; the uncurse list wants a cursed one.
  carry(ITEM_SLIME_MEAT);
  carry(first_kind_of(CAT_SCROLL));
  carry(first_kind_of(CAT_STAFF));
  carry(first_kind_of(CAT_WEAPON))->item->cursed = 1;
  // Compared again at the end: opening and cancelling every list must not use up an item.
  const int held = inventory->count;
  for (const TaskType* type : item_skill_types) {
    SCOPED_TRACE(type->name);
    Task* effect = start(type);
    ASSERT_NE(item_list(effect), nullptr);
    EXPECT_TRUE(answers.empty()) << "the list waits for the player";
    task_send(nullptr, item_list(effect), MENU_CANCEL, nullptr, 0);
    if (type == &tas_exe_eff_itemcomposition) {
      EXPECT_TRUE(answers.empty());
      EXPECT_NE(item_list(effect), nullptr) << "the synthesis cannot be cancelled";
      EXPECT_FALSE(said("スキルをキャンセルした。"));
    } else {
      EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
      EXPECT_EQ(item_list(effect), nullptr);
      EXPECT_TRUE(said("スキルをキャンセルした。"));
    }
    // For the synthesis this is what ends it, as its list is still open here.
    task_kill(effect);
  }
  EXPECT_EQ(inventory->count, held);
}

TEST_F(SelectEffects, RevivalRaisesTheMeatsMonsterInFrontOnThePlayersSide) {
  Unit* u = player_unit;
  // From (25, 25) with direction (1, 0) the cell in front is (26, 25), which the distance check
  // below is centred on.
  u->x = 25, u->y = 25;
  unit_grid_put(u);
  u->slot = 0;
  u->dir[0] = {1, 0};
  // Percentages added to the raised monster's values: 50 makes its maximum HP 1.5 times the base,
  // 100 doubles its maximum MP and 10 makes its attack 1.1 times the base. Fractions are cut, so a
  // base of 7 HP would give 10.
  u->abilities[132] = 50;
  u->abilities[133] = 100;
  u->abilities[134] = 10;
  u->abilities[180] = 1;
  // A fresh monster of the same row supplies the base values. It is freed before the units are
  // counted, so the count below rises by the raised monster alone.
  Unit* model = monster_create(2);
  const int32_t hp = model->max_hp, mp = model->max_mp, attack = model->attack;
  unit_free(model);
  FloorObject* meat = carry(ITEM_SLIME_MEAT);
  const int units = unit_list->count;

  Task* effect = start(&tas_exe_eff_sosei2);
  EXPECT_EQ(work_as<EffectParams>(effect)->scratch3, 2);
  choose_first(effect);
  EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
  EXPECT_FALSE(carried(meat));
  ASSERT_EQ(unit_list->count, units + 1);
  const Unit* m = static_cast<const Unit*>(unit_list->items[unit_list->count - 1]);
  EXPECT_EQ(unit_row_index(m), 2);
  // The larger of the two offsets may be at most 1, which accepts the cell in front and its eight
  // neighbours: (27, 26) passes, (28, 25) does not.
  EXPECT_LE(std::max(std::abs(m->x - 26), std::abs(m->y - 25)), 1) << "beside the cell in front";
  EXPECT_EQ(m->abilities[ABIL_REVIVED], 1);
  EXPECT_EQ(m->abilities[68], 1) << "the player's ability 180 makes it immune to lowering";
  EXPECT_EQ(m->max_hp, static_cast<int32_t>(1.5 * hp));
  EXPECT_EQ(m->hp, m->max_hp);
  EXPECT_EQ(m->max_mp, 2 * mp);
  EXPECT_EQ(m->attack, static_cast<int32_t>(1.1 * attack));
  EXPECT_EQ(sounds->played(), std::vector<int>{21});
  EXPECT_EQ(mes_log_text().find("スキルをキャンセルした。"), std::string::npos);
}

// The three revival skills are one effect at three strengths. Raising a monster works on the meat
// and the cell in front, not on the caster, so a caster behind a light wall of two charges gets his
// meat list at every strength and keeps both charges.
TEST_F(SelectEffects, EveryRevivalStrengthPassesTheCastersLightWall) {
  PlayerData* pd = player_unit->player;
  carry(ITEM_SLIME_MEAT);
  for (const TaskType* revival : {&tas_exe_eff_sosei1, &tas_exe_eff_sosei2, &tas_exe_eff_sosei3}) {
    SCOPED_TRACE(revival == &tas_exe_eff_sosei1 ? 1 : revival == &tas_exe_eff_sosei2 ? 2 : 3);
    // Set afresh for each strength, then carried into the unit's abilities by the recomputation,
    // which the assertion confirms before the effect starts.
    pd->charge_abilities[ABIL_LIGHT_WALL] = 2;
    unit_recompute_abilities(player_unit);
    ASSERT_EQ(player_unit->abilities[ABIL_LIGHT_WALL], 2);
    Task* effect = start(revival);
    ASSERT_NE(effect, nullptr) << "stopped by the wall";
    EXPECT_NE(item_list(effect), nullptr) << "the meat list is open";
    EXPECT_EQ(pd->charge_abilities[ABIL_LIGHT_WALL], 2);
    // Killed without a choice, so the one piece of meat is still there for the next strength.
    task_kill(effect);
  }
}

TEST_F(SelectEffects, ExtractionTurnsTheItemIntoMpByItsCategory) {
  struct Case {
    const TaskType* type;
    // A count of -1 leaves the item as created. For the staffs it is the number of uses left,
    // which decides the gain: none left, no MP.
    int category, count;
    int32_t gain;  // with ability 131 at 50
  };
  const Case cases[] = {
      {&tas_exe_eff_extraction_from_staff, CAT_STAFF, 3, 67},  // trunc(1.5 * 45)
      {&tas_exe_eff_extraction_from_staff, CAT_STAFF, 0, 0},
      {&tas_exe_eff_extraction_from_equip, CAT_WEAPON, -1, 75},
      {&tas_exe_eff_extraction_from_scroll, CAT_SCROLL, -1, 105},
      {&tas_exe_eff_extraction_from_meet, CAT_MEAT, -1, 60},
  };
  Unit* p = player_unit;
  // At 50 the gain is one and a half times its base: 45 for the staff with three uses gives 67.5,
  // cut to 67, and the gains of 75, 105 and 60 come from 50, 70 and 40 in the same way.
  p->abilities[131] = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type->name);
    // Far above the largest result, 10 + 105, so the maximum does not cut any gain in this loop.
    p->max_mp = 500;
    p->mp = 10;
    FloorObject* item = carry(first_kind_of(c.category), c.count);
    Task* effect = start(c.type);
    choose_first(effect);
    EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
    EXPECT_EQ(p->mp, 10 + c.gain);
    EXPECT_FALSE(carried(item)) << "consumed even when it gave nothing";
    task_kill(effect);
  }
  // The maximum cuts the gain.
  p->max_mp = 30;
  p->mp = 10;
  carry(ITEM_SLIME_MEAT);
  choose_first(start(&tas_exe_eff_extraction_from_meet));
  // The meat would give 60 and bring the MP to 70, but it stops at the maximum of 30.
  EXPECT_EQ(p->mp, 30);
}

TEST_F(SelectEffects, RechargeAddsAUseUpToNinetyNineAndRefusesTwoStaffs) {
  struct Case {
    int kind, rules, uses, after;
    bool refused;
  };
  // The split staff is excluded by argument and the MP swap staff by the helper itself, so this is
  // a staff without a refusal rule of its own.
  const int plain = first_kind_of(CAT_STAFF, ITEM_SPLIT_STAFF);
  // A staff at 99 is not a refusal: the count stays put, but the sound plays and no message
  // appears. The split staff is accepted under rules 1 and refused under 2 and 3, while the swap
  // staff is refused even under rules 1.
  const Case cases[] = {
      {plain, 3, 4, 5, false},
      {plain, 3, 99, 99, false},
      {ITEM_SPLIT_STAFF, 1, 4, 5, false},
      {ITEM_SPLIT_STAFF, 2, 4, 4, true},
      {ITEM_SPLIT_STAFF, 3, 4, 4, true},
      {ITEM_MP_SWAP_STAFF, 1, 4, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " rules " << c.rules << " uses " << c.uses);
    rules_version = c.rules;
    FloorObject* staff = carry(c.kind, c.uses);
    Task* effect = start(&tas_exe_eff_pouring_staff);
    // Called for its side effect: it discards the sounds played so far, so the check below sees
    // only those made by the choice.
    sounds->played();
    choose_first(effect);
    EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
    EXPECT_EQ(staff->item->count, c.after);
    EXPECT_TRUE(carried(staff));
    EXPECT_EQ(said("しかし何も起こらなかった。"), c.refused);
    EXPECT_EQ(sounds->played(), c.refused ? std::vector<int>{} : std::vector<int>{29});
    task_kill(effect);
    // The staff survives the recharge, so it is taken out by hand; otherwise it would be row 0 of
    // the next case's list.
    plist_remove(inventory, staff);
    floor_object_free(staff);
  }
}

TEST_F(SelectEffects, ArrowMakingFillsTheStackOfTheMaterialsArrow) {
  struct Case {
    const TaskType* type;
    int rules, category, arrow_kind, made;
    const char* text;
  };
  // Meat gives arrow 160, and shield, ring and weapon give 164. The plain skills make 2; the "sp"
  // ones make 4 under rules 1 and 3 under the later rules.
  const Case cases[] = {
      {&tas_exe_eff_makearrow_from_meet, 3, CAT_MEAT, 160, 2, "骨の矢を2本作成した。"},
      {&tas_exe_eff_makearrow_from_meet_sp, 1, CAT_MEAT, 160, 4, "骨の矢を4本作成した。"},
      {&tas_exe_eff_makearrow_from_meet_sp, 2, CAT_MEAT, 160, 3, "骨の矢を3本作成した。"},
      {&tas_exe_eff_makearrow_from_equip, 3, CAT_SHIELD, 164, 2, "鉄の矢を2本作成した。"},
      {&tas_exe_eff_makearrow_from_equip_sp, 1, CAT_RING, 164, 4, "鉄の矢を4本作成した。"},
      {&tas_exe_eff_makearrow_from_equip_sp, 3, CAT_WEAPON, 164, 3, "鉄の矢を3本作成した。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type->name << " rules " << c.rules);
    rules_version = c.rules;
    // One stack starts empty and the other part full, so the check shows that arrows are added and
    // not set: three iron arrows on top of 5 give 8.
    stack(160) = 0;
    stack(164) = 5;
    const int32_t before = stack(c.arrow_kind);
    FloorObject* item = carry(first_kind_of(c.category));
    Task* effect = start(c.type);
    choose_first(effect);
    EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
    EXPECT_EQ(stack(c.arrow_kind), before + c.made);
    EXPECT_TRUE(said(c.text));
    EXPECT_FALSE(carried(item));
    task_kill(effect);
  }
}

TEST_F(SelectEffects, TheHandOverSkillsEndWhenTheItemEffectAnswers) {
  struct Case {
    const TaskType* type;
    const char* text;
    // `cursed` is the state expected afterwards and is read only when the scroll is kept, so its
    // value in the breaking case has no effect.
    bool kept, cursed;
  };
  const Case cases[] = {
      {&tas_exe_eff_itembreak_skill, "は破壊されて無くなってしまった。", false, true},
      {&tas_exe_eff_itemcomposition, "しかし何も起こらなかった。", true, true},  // no worn ring
      {&tas_exe_eff_kaijyu_skill, "の呪いを解き放った。", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type->name);
    FloorObject* scroll = carry(first_kind_of(CAT_SCROLL));
    // Cursed so that the uncurse list offers it, and so that lifting the curse can be told from
    // leaving it alone.
    scroll->item->cursed = 1;
    Task* effect = start(c.type);
    choose_first(effect);
    EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
    EXPECT_EQ(item_list(effect), nullptr);
    EXPECT_TRUE(said(c.text));
    EXPECT_EQ(carried(scroll), c.kept);
    task_kill(effect);
    if (c.kept) {
      EXPECT_EQ(scroll->item->cursed, c.cursed);
      plist_remove(inventory, scroll);
      floor_object_free(scroll);
    }
  }

  // A broken staff's magic sweeps the room first; the skill ends when it is over.
  FloorObject* staff = carry(first_kind_of(CAT_STAFF));
  Task* effect = start(&tas_exe_eff_itembreak_skill);
  choose_first(effect);
  // The frame limit turns an effect that never answers into a failed check instead of an endless
  // loop.
  for (int i = 0; i < 2000 && answers.empty(); ++i) task_run_frame();
  EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
  EXPECT_FALSE(carried(staff));
}

TEST_F(SelectEffects, DoubleCastTakesTwoCastsAndReopensAfterARefusal) {
  // Stands in for the list's own report to the effect, so no skill is really cast. The list is
  // looked up at each call, so the reply comes from whichever one is open at that moment.
  auto reply = [](Task* effect, int code) { task_send(skill_list(effect), effect, code, nullptr, 0); };

  // Cancelling the first list ends the skill with nothing cast.
  Task* effect = start(&tas_exe_eff_double_cast);
  ASSERT_NE(skill_list(effect), nullptr);
  EXPECT_EQ(state(skill_list(effect))->skill_mode, SKILL_LIST_DOUBLE_CAST);
  reply(effect, REPLY_BACK);
  EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
  task_kill(effect);

  // A refusal opens a new list; two completed casts end it; a cancel of the second keeps the first.
  for (bool cancel_second : {false, true}) {
    effect = start(&tas_exe_eff_double_cast);
    Task* first = skill_list(effect);
    reply(effect, REPLY_NO_TURN);
    EXPECT_NE(skill_list(effect), first);
    // The old list is read through the kept pointer straight after the reply, before any frame has
    // run.
    EXPECT_EQ(first->state, TASK_DEAD);
    ASSERT_NE(skill_list(effect), nullptr);
    reply(effect, REPLY_TURN_SPENT);
    // Counts completed casts. It is 1 here although two replies have come in, because the refusal
    // did not count.
    EXPECT_EQ(work_as<EffectParams>(effect)->scratch3, 1);
    ASSERT_NE(skill_list(effect), nullptr) << "the list for the second cast";
    EXPECT_TRUE(answers.empty());
    reply(effect, cancel_second ? REPLY_BACK : REPLY_TURN_SPENT);
    EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
    EXPECT_EQ(skill_list(effect), nullptr);
    task_kill(effect);
  }

  // Sealed during the first cast: the new list refuses at once, and the skill ends there.
  effect = start(&tas_exe_eff_double_cast);
  reply(effect, REPLY_TURN_SPENT);
  ASSERT_NE(skill_list(effect), nullptr);
  // Set while a list is already open, so it takes effect only when the next reply makes the skill
  // open another. That list cannot open, and the skill has to end instead of trying again.
  player_unit->abilities[ABIL_SKILL_SEAL] = 1;
  reply(effect, REPLY_NO_TURN);
  EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
  EXPECT_EQ(skill_list(effect), nullptr);
}

TEST_F(SelectEffects, EnchantmentSetsTheChosenSkillAndGivesThreeCharges) {
  int enchantable = -1, plain = -1;
  for (int s = 1; s < SKILL_COUNT; ++s) {
    if (s == 123 || skill_table[s].mp_cost <= 0) continue;
    // The reference picks which of the two variables this skill may fill, and only the first match
    // of each sort is kept. Skills without an MP cost were skipped above, so the MP check further
    // down has something to measure.
    int& slot = skill_table[s].enchant_effect ? enchantable : plain;
    if (slot < 0) slot = s;
  }
  ASSERT_GE(enchantable, 0);
  ASSERT_GE(plain, 0);
  PlayerData* pd = player_unit->player;
  for (int i = 0; i < PLAYER_SKILLS; ++i) pd->skills[i] = SKILL_NONE;
  // With every other slot emptied, list row 0 is the skill without an enchant effect and row 1 the
  // one with it.
  pd->skills[0] = plain;
  pd->skills[1] = enchantable;
  pd->skill_page = 0;
  player_unit->mp = player_unit->max_mp = 999;

  Task* effect = start(&tas_exe_eff_enchant);
  Task* list = skill_list(effect);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(state(list)->skill_mode, SKILL_LIST_ENCHANT);
  state(list)->cursor = 0;  // a skill without an enchant effect: refused, a new list opens
  task_send(nullptr, list, MENU_DECIDE, nullptr, 0);
  ASSERT_NE(skill_list(effect), nullptr);
  EXPECT_NE(skill_list(effect), list);
  EXPECT_TRUE(answers.empty());
  list = skill_list(effect);
  state(list)->cursor = 1;
  sounds->played();
  task_send(nullptr, list, MENU_DECIDE, nullptr, 0);
  EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
  EXPECT_EQ(player_unit->enchant_skill, enchantable);
  EXPECT_EQ(pd->charge_abilities[ABIL_ENCHANT], 3);
  // The whole drop in MP is the cost of the accepted skill, so the refused choice before it cost
  // nothing.
  EXPECT_EQ(player_unit->mp, 999 - skill_mp_cost(enchantable, player_unit));
  const std::vector<int> played = sounds->played();
  // Searched for among the sounds, not compared as the whole list, so other sounds from the menu
  // do not matter.
  EXPECT_NE(std::find(played.begin(), played.end(), 29), played.end());
  task_kill(effect);

  // Cancelling ends the skill with no charges given.
  pd->charge_abilities[ABIL_ENCHANT] = 0;
  effect = start(&tas_exe_eff_enchant);
  task_send(nullptr, skill_list(effect), MENU_CANCEL, nullptr, 0);
  EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
  EXPECT_EQ(pd->charge_abilities[ABIL_ENCHANT], 0);
}

// Every skill the random enchantment can draw gives the blows something: its enchant effect is
// set, and started as a blow's enchantment (a box's blow on the player, done code 46) it runs and
// answers, so none of the three charges is spent on nothing.
TEST_F(SelectEffects, EverySkillThePoolCanDrawCarriesAnEffectOnTheBlow) {
  Unit* box = make_monster(113, 22, 21);
  for (int i = 0; i < ENCHANT_SKILL_POOL_SIZE; ++i) {
    const int s = enchant_skill_pool[i];
    SCOPED_TRACE(s);
    const TaskType* effect = skill_table[s].enchant_effect;
    ASSERT_NE(effect, nullptr);
    answers.clear();
    // Refilled for every skill, so the damage of one effect is not carried over to the next.
    player_unit->hp = player_unit->max_hp = 9999;
    Task* blow = effect_apply(probe, effect, box, player_unit, nullptr, ACT_CHILD_EFFECT_DONE, 1, 0);
    for (int frame = 0; frame < 300 && answers.empty(); ++frame) task_run_frame();
    EXPECT_EQ(answers, std::vector<int>{ACT_CHILD_EFFECT_DONE});
    // effect_apply may return no task; the answer is required all the same.
    if (blow) task_kill(blow);
    task_run_frame();
  }
}

TEST_F(SelectEffects, RandomEnchantmentDrawsFromThePoolOnlyWhenTheTestedUnitIsUnenchanted) {
  // The draw picks an index evenly, so a skill's chance is its number of entries: skill 3 is nine
  // times as likely as one listed once.
  EXPECT_EQ(std::count(enchant_skill_pool, enchant_skill_pool + ENCHANT_SKILL_POOL_SIZE, 3), 9);

  struct Case {
    int rules;
    bool player_enchanted, box_enchanted, draws;
  };
  const Case cases[] = {
      {1, true, false, false},  // the first rules look at the player, whoever casts it
      {1, false, true, true},
      {3, true, false, true},
      {3, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rules " << c.rules << " player " << c.player_enchanted);
    rules_version = c.rules;
    player_unit->player->charge_abilities[ABIL_ENCHANT] = c.player_enchanted ? 2 : 0;
    unit_recompute_abilities(player_unit);
    Unit* box = make_monster(113, 30, 22);
    box->abilities[ABIL_ENCHANT] = c.box_enchanted ? 1 : 0;
    // A marker that no draw can produce, as the pool holds skill numbers. If it is still there
    // afterwards, nothing was drawn.
    box->enchant_skill = -7;
    SeedRandom(5);
    start(&tas_exe_eff_selfenchant, box);
    EXPECT_EQ(answers, std::vector<int>{ACT_EFFECT_DONE});
    // Seeding again with the same value replays the effect's draw. This holds only while choosing
    // from the pool is the first random number the effect takes.
    SeedRandom(5);
    const int pick = random_between(0, ENCHANT_SKILL_POOL_SIZE - 1);
    EXPECT_EQ(box->enchant_skill, c.draws ? enchant_skill_pool[pick] : -7);
    // The three charges are given in every case, even when no new skill was drawn.
    EXPECT_EQ(box->abilities[ABIL_ENCHANT], 3);
    // Takes the box out of play and off its cell, since the next case puts its own box on (30,
    // 22).
    box->defeated = 1;
    unit_grid_remove(box);
  }
}

// The three boxes ("ワンダーボックス", "ミスティボックス", "パンドラボックス", rows 113 to 115)
// have the random enchantment (skill 132) as their special skill: used in their turn it picks
// its skill itself and answers at once, the box enchanted with 3 charges, and no list opens for
// the player. (The chosen enchantment, skill 131, would open the player's skill list in the
// monsters' turn and never answer.)
TEST_F(SelectEffects, TheBoxesSpecialSkillEnchantsThemWithoutAskingThePlayer) {
  for (int row : {113, 114, 115}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(monster_table[row].special_skill, 132);
    Unit* box = make_monster(row, 30, 22);
    // Full MP, so that the skill is not turned down for its cost.
    box->mp = box->max_mp;
    answers.clear();
    use_skill(probe, box, monster_table[row].special_skill);
    for (int i = 0; i < 100 && answers.empty(); i++) task_run_frame();
    // use_skill reports a spent turn to the probe, not the ACT_EFFECT_DONE seen when the effect is
    // started directly.
    EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
    EXPECT_EQ(box->abilities[ABIL_ENCHANT], 3);
    box->defeated = 1;
    unit_grid_remove(box);
  }
}
