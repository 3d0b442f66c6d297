// The item commands called as the action list calls them: picking up, eating and drinking,
// waving, equipping, the self command, putting down, reading, magic stones, typed names and names
// read back during playback, shooting an unpaid arrow, throwing, the details page, and stepping on
// and disarming traps.
#include "data/run_knowledge.h"
#include "dungeon/item_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "core/task.h"
#include "core/task_types.h"
#include "data/skill_table.h"
#include "dungeon/conditions.h"
#include "dungeon/menu.h"
#include "dungeon/run_values.h"
#include "dungeon/shop.h"
#include "dungeon_fixture.h"
#include "files/replay.h"
#include "files/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/kit_test_support.h"

namespace {

constexpr int GRASS = 12, STAFF = 30, SCROLL_FIRE = 80, STONE_FIRE = 110, STONE_LIGHT = 114, SWORD = 120,
              SWORD_2 = 121, RING = 140, ARROWS = 160, BREAD = 166, ROTTEN_MANA = 174, GOLD = 176;

class ItemCommands : public ProbeFixture {
 protected:
  void SetUp() override {
    ProbeFixture::SetUp();
    while (inventory->count) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));
    player_equip_abilities();
    controller = task_create(probe, &probe_type, TASK_PASSIVE, nullptr, 0);
    std::memset(price_name_counters, 0, sizeof price_name_counters);
  }

  FloorObject* carry(int kind) {
    FloorObject* o = item_create(kind);
    o->item->cursed = 0;
    o->item->equipped = 0;
    for (ItemSlot& slot : o->item->slots) slot.id = 218;
    plist_append(inventory, o);
    return o;
  }
  FloorObject* underfoot(int kind) {
    FloorObject* o = item_create(kind);
    o->item->cursed = 0;
    o->x = player_unit->x;
    o->y = player_unit->y;
    plist_append(floor_objects, o);
    return o;
  }
  void command(int action, FloorObject* o, PtrList* list) {
    answers.clear();
    item_action_table[action].handler(controller, o, list);
  }
  // The command's tasks killed, as the dispatcher kills the menu after its answer.
  void end_command() {
    while (controller->children->count) task_kill(static_cast<Task*>(controller->children->items[0]));
  }
  // The first answer of the command, after letting its tasks run a few frames.
  int answer(int frames = 120) {
    for (int i = 0; i < frames && answers.empty(); i++) task_run_frame();
    return answers.empty() ? -1 : answers.front();
  }
  static bool holds(const PtrList* list, const FloorObject* o) {
    for (int i = 0; i < list->count; i++)
      if (list->items[i] == o) return true;
    return false;
  }

  Task* controller = nullptr;
};

TEST_F(ItemCommands, PickingUpGoldArrowsAndItems) {
  PlayerData* p = player_unit->player;
  p->gold = 10;
  FloorObject* gold = underfoot(GOLD);
  gold->item->count = 300;
  command(0, gold, floor_objects);
  EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
  EXPECT_EQ(p->gold, 310);
  EXPECT_EQ(floor_objects->count, 0);

  const int stack = p->arrow_stacks[0]->item->count;
  FloorObject* arrows = underfoot(ARROWS);
  arrows->item->count = 7;
  command(0, arrows, floor_objects);
  EXPECT_EQ(p->arrow_stacks[0]->item->count, stack + 7);
  EXPECT_EQ(floor_objects->count, 0);
  EXPECT_EQ(inventory->count, 0);

  // Unpaid shop arrows go into the bag, as any other item (which loses its smell).
  FloorObject* unpaid = underfoot(ARROWS);
  unpaid->item->shop_owned = 1;
  command(0, unpaid, floor_objects);
  EXPECT_TRUE(holds(inventory, unpaid));
  FloorObject* grass = underfoot(GRASS);
  grass->item->smell = 1;
  command(0, grass, floor_objects);
  EXPECT_TRUE(holds(inventory, grass));
  EXPECT_EQ(grass->item->smell, 0);
  EXPECT_EQ(p->arrow_stacks[0]->item->count, stack + 7);

  // A full bag: the item stays, the turn is spent all the same.
  p->pages = 1;
  while (inventory->count < 11) carry(GRASS);
  FloorObject* left = underfoot(SWORD);
  mes_log_clear();
  command(0, left, floor_objects);
  EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
  EXPECT_TRUE(holds(floor_objects, left));
  EXPECT_EQ(mes_log_text(), std::string("持ち物がいっぱいで") + item_name(left) + "を持つことができない。?");
}

TEST_F(ItemCommands, BreadAndManaServingsAndTheirGains) {
  PlayerData* p = player_unit->player;
  struct Case {
    int kind, count, fullness, mp;
    bool stays;
    int fullness_after, mp_after, flag;
  };
  player_unit->max_mp = 300;
  const Case cases[] = {
      {BREAD, 2, 10, 0, true, 90, 0, 2},         // one serving eaten of three
      {BREAD, 0, 50, 0, false, 100, 0, 2},       // the last one, fullness capped at 100
      {ROTTEN_MANA, 0, 10, 20, false, 20, 70, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    FloorObject* food = carry(c.kind);
    food->item->count = c.count;
    p->fullness = c.fullness;
    player_unit->mp = c.mp;
    p->no_use[c.flag] = 1;
    command(2, food, inventory);
    EXPECT_EQ(answer(), REPLY_TURN_SPENT);
    EXPECT_EQ(p->fullness, c.fullness_after);
    EXPECT_EQ(player_unit->mp, c.mp_after);
    EXPECT_EQ(p->no_use[c.flag], 0);
    EXPECT_EQ(holds(inventory, food), c.stays);
    if (c.stays) {
      EXPECT_EQ(food->item->count, c.count - 1);
    }
    while (inventory->count) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));
  }
}

TEST_F(ItemCommands, DrinkingUsesTheGrassUp) {
  PlayerData* p = player_unit->player;
  FloorObject* grass = carry(GRASS);
  p->fullness = 50;
  command(1, grass, inventory);
  EXPECT_EQ(answer(), REPLY_TURN_SPENT);
  EXPECT_FALSE(holds(inventory, grass));
  EXPECT_GE(p->fullness, 55);
  EXPECT_EQ(p->no_use[0], 0);
}

TEST_F(ItemCommands, CursedItemsAreRefused) {
  struct Case {
    int action, kind;
    bool equipped;
    const char* message;
  };
  const Case cases[] = {
      {1, GRASS, false, "呪われていて飲むことができない。?"},
      {2, BREAD, false, "呪われていて食べることができない。?"},
      {7, STAFF, false, "呪われていて振ることができない。?"},
      {8, SCROLL_FIRE, false, "呪われていて読むことができない。?"},
      {9, STAFF, false, "呪われていて自分に使うことができない。?"},
      {6, SWORD, true, "呪われていて装備を外す事ができない。?"},
      {10, SWORD, true, "呪われていて装備を外す事ができない。?"},
      {11, SWORD, true, "呪われていて装備を外す事ができない。?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    FloorObject* o = carry(c.kind);
    o->item->cursed = 1;
    o->item->equipped = c.equipped ? 1 : 0;
    mes_log_clear();
    command(c.action, o, inventory);
    EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
    EXPECT_EQ(mes_log_text(), c.message);
    EXPECT_TRUE(holds(inventory, o));
  }
}

TEST_F(ItemCommands, WavingCostsMpAndAUse) {
  Unit* p = player_unit;
  struct Case {
    const char* what;
    int mp, uses;
    bool lore;
    int answer, mp_after, uses_after;
    const char* message;
  };
  const Case cases[] = {
      {"waved", 20, 3, false, REPLY_TURN_SPENT, 15, 2, ""},
      {"staff lore: no MP", 2, 3, true, REPLY_TURN_SPENT, 2, 2, ""},
      {"too little MP", 4, 3, false, REPLY_NO_TURN, 4, 3, "ＭＰが足りない。?"},
      {"empty: the turn is spent, no MP", 20, 0, false, REPLY_TURN_SPENT, 20, 0, "杖のパワーが無い。?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FloorObject* staff = carry(STAFF);
    staff->item->count = c.uses;
    p->max_mp = 100;
    p->mp = c.mp;
    p->abilities[108] = c.lore ? 1 : 0;
    mes_log_clear();
    command(7, staff, inventory);
    EXPECT_EQ(answer(), c.answer);
    EXPECT_EQ(p->mp, c.mp_after);
    EXPECT_EQ(staff->item->count, c.uses_after);
    if (c.message[0]) {
      EXPECT_EQ(mes_log_text(), c.message);
    }
    for (int i = 0; i < probe->children->count; i++)
      if (probe->children->items[i] != controller) task_kill(static_cast<Task*>(probe->children->items[i]));
    while (controller->children && controller->children->count)
      task_kill(static_cast<Task*>(plist_pop(controller->children)));
  }
}

TEST_F(ItemCommands, EquippingRingsWeaponsAndGrudges) {
  Unit* p = player_unit;
  carry(RING)->item->equipped = 1;
  carry(RING)->item->equipped = 1;
  // Two rings worn: the list of worn rings opens to choose the one to take off.
  FloorObject* third = carry(RING);
  command(4, third, inventory);
  Task* equip = task_find_child(controller, &tas_ctr_itemequip);
  ASSERT_NE(equip, nullptr);
  Task* list = task_find_child(equip, &tas_ctr_itemselect);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(static_cast<MenuState*>(list->work)->mode, 3);
  task_send(nullptr, equip, MENU_ITEM_CANCELLED, nullptr, 0);
  EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
  EXPECT_EQ(third->item->equipped, 0);
  task_kill(equip);

  // With three-ring wear it is simply added.
  p->abilities[185] = 1;
  command(4, third, inventory);
  EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
  EXPECT_EQ(third->item->equipped, 1);
  EXPECT_EQ(p->player->no_use[7], 0);
  task_kill(task_find_child(controller, &tas_ctr_itemequip));

  // One weapon worn: it is swapped, and a grudge slot curses the new one at once.
  FloorObject* old = carry(SWORD);
  old->item->equipped = 1;
  FloorObject* sword = carry(SWORD_2);
  sword->item->slots[0] = {191, 1};
  mes_log_clear();
  command(4, sword, inventory);
  EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
  EXPECT_EQ(old->item->equipped, 0);
  EXPECT_EQ(sword->item->equipped, 1);
  EXPECT_EQ(sword->item->cursed, 1);
  const std::string name = item_name(sword);
  // (The names carry the equipped and cursed marks as they were when each line was written.)
  const std::string tail = name + "は呪われている。?";
  const std::string log = mes_log_text();
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
  EXPECT_NE(log.find("の装備を外して"), std::string::npos);
  EXPECT_NE(log.find("を装備した。?"), std::string::npos);
  task_kill(task_find_child(controller, &tas_ctr_itemequip));

  // A cursed weapon worn cannot be swapped out.
  command(4, old, inventory);
  EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
  EXPECT_EQ(sword->item->equipped, 1);
  EXPECT_EQ(old->item->equipped, 0);
}

TEST_F(ItemCommands, SelfOnABladeTwiceInATurnKills) {
  FloorObject* sword = carry(SWORD);
  player_unit->player->turn = 40;
  command(9, sword, inventory);
  EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
  EXPECT_EQ(player_unit->defeated, 0);
  command(9, sword, inventory);
  EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
  EXPECT_EQ(player_unit->defeated, 1);
  // The next turn the first time again warns only.
  player_unit->defeated = 0;
  player_unit->player->turn = 41;
  command(9, sword, inventory);
  EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
  EXPECT_EQ(player_unit->defeated, 0);
}

TEST_F(ItemCommands, PuttingDownWhereTheCellIsFree) {
  FloorObject* sword = carry(SWORD);
  sword->item->equipped = 1;
  player_equip_abilities();
  // Water and an occupied cell refuse.
  for (auto [x, y, occupied] : {std::tuple{36, 26, false}, std::tuple{22, 22, true}}) {
    unit_grid_remove(player_unit);
    player_unit->x = x;
    player_unit->y = y;
    unit_grid_put(player_unit);
    FloorObject* there = occupied ? underfoot(GRASS) : nullptr;
    mes_log_clear();
    command(10, sword, inventory);
    EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
    EXPECT_EQ(mes_log_text(), "ここには置けない。?");
    if (there) {
      plist_remove(floor_objects, there);
      floor_object_free(there);
    }
  }
  unit_grid_remove(player_unit);
  player_unit->x = 24;
  player_unit->y = 24;
  unit_grid_put(player_unit);
  command(10, sword, inventory);
  EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
  EXPECT_TRUE(holds(floor_objects, sword));
  EXPECT_EQ(sword->item->equipped, 0);
  EXPECT_EQ(sword->x, 24);
  EXPECT_EQ(sword->noticed, 1);
}

TEST_F(ItemCommands, ReadingCostsMpAndNeedsATargetWhenTheScrollAsksForOne) {
  Unit* p = player_unit;
  p->max_mp = 100;
  // At 9 MP without scroll lore the scroll is refused and stays.
  FloorObject* scroll = carry(83);
  p->mp = 9;
  mes_log_clear();
  command(8, scroll, inventory);
  EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
  EXPECT_EQ(mes_log_text(), "ＭＰが足りない。?");
  EXPECT_TRUE(holds(inventory, scroll));
  task_kill(task_find_child(controller, &tas_ctr_itemread));

  // Nothing to cast it on: the MP and the scroll are spent, and so is the turn.
  scroll->item->count = 0;
  p->mp = 30;
  mes_log_clear();
  command(8, scroll, inventory);
  EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
  EXPECT_EQ(p->mp, 20);
  EXPECT_EQ(inventory->count, 0);
  EXPECT_EQ(p->player->no_use[5], 0);
  EXPECT_EQ(mes_log_text(), "魔法をかける対象がない。?");
}

TEST_F(ItemCommands, MagicStonesTeachAnUnknownSkillOfTheirList) {
  frame_step = 4;
  PlayerData* p = player_unit->player;
  for (int32_t& s : p->skills) s = SKILL_NONE;
  FloorObject* stone = carry(STONE_FIRE);
  command(5, stone, inventory);
  EXPECT_EQ(answer(), REPLY_TURN_SPENT);
  EXPECT_FALSE(holds(inventory, stone));
  const int learned = p->skills[0];
  const std::vector<int> fire = {2, 3, 4, 5, 7, 8, 9, 39, 42, 75, 78, 88, 89, 112, 10, 116, 129, 137, 138, 139, 117};
  EXPECT_NE(std::find(fire.begin(), fire.end(), learned), fire.end()) << learned;
  EXPECT_EQ(mes_log_text().find(skill_table[learned].name) != std::string::npos, true);

  // A stone without a list teaches nothing.
  task_kill(task_find_child(controller, &tas_ctr_itemuse));
  mes_log_clear();
  command(5, carry(STONE_LIGHT), inventory);
  EXPECT_EQ(answer(), REPLY_TURN_SPENT);
  EXPECT_EQ(mes_log_text(), "しかし何も起こらなかった。?");
  EXPECT_EQ(p->skills[1], SKILL_NONE);
}

TEST_F(ItemCommands, TypedNamesAreCheckedAndPriceNamesNeedAnOpenShop) {
  select_headless_without_drawing();
  ASSERT_EQ(KitStartup(), 0);
  frame_step = 1;
  name_entry_select = 0;
  replay_begin(REPLAY_RECORDING, nullptr);
  replay_state = REPLAY_RECORDING;
  FloorObject* grass = carry(GRASS);
  ItemKnowledge& row = item_knowledge[GRASS];
  const std::string price = std::to_string(item_price(grass));
  // A refusal records which text it said: 1 an empty entry, 2 a price outside a shop, 3 a
  // character not allowed (0 is the list's cancellation).
  struct Case {
    const char* what;
    const char* typed;
    bool in_shop;
    bool named;
    std::string name, message;
    int32_t refusal = -1;
  };
  const Case cases[] = {
      {"half-width letter", "ab", false, false, "", "入力文字に異常コードが含まれています。名前は設定されません。?", 3},
      {"price outside a shop", "\\", false, false, "", "値段設定は店の中以外では出来ません。名前は設定されません。?", 2},
      {"nothing typed", "", false, false, "", "入力がキャンセルされました。名前は設定されません。?", 1},
      {"digits and full-width", "草(12)", false, true, "草(12)", "名前を設定しました。?"},
      {"price in the shop", "\\", true, true, price + "Ｇ－1", "名前を設定しました。?"},
      {"the next in its band", "\\", true, true, price + "Ｇ－2", "名前を設定しました。?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    row.kind_named = 0;
    row.kind_identified = 0;
    std::memset(row.player_name, 0, sizeof row.player_name);
    shop_state.active = c.in_shop ? 1 : 0;
    shop_state.room = 0;
    headless_queue_text_entry(c.typed, 1);
    const int records = replay_count;
    mes_log_clear();
    command(12, grass, inventory);
    EXPECT_EQ(answer(), REPLY_NO_TURN);
    EXPECT_EQ(row.kind_named, c.named ? 1 : 0);
    EXPECT_EQ(std::string(row.player_name), c.name);
    EXPECT_EQ(mes_log_text(), c.message);
    EXPECT_EQ(replay_count - records, c.named ? 10 : 1) << "ten name records, or one cancellation";
    if (!c.named) {
      EXPECT_EQ(replay_log[records].code, REPLAY_NAME_CANCEL);
      EXPECT_EQ(replay_log[records].a, c.refusal) << "the text said, for the playback to say it too";
    }
    task_kill(task_find_child(controller, &tas_ctr_itemname));
  }
  replay_free();
  replay_state = 0;
  KitShutdown();
}

// The arrow items lying on the floor.
std::vector<FloorObject*> arrows_on_floor() {
  std::vector<FloorObject*> found;
  for (int i = 0; i < floor_objects->count; i++) {
    FloorObject* o = static_cast<FloorObject*>(floor_objects->items[i]);
    if (o->class_ == OBJECT_ITEM && item_category(o) == CAT_ARROW) found.push_back(o);
  }
  return found;
}

TEST_F(ItemCommands, ShootingAnUnpaidArrowFromTheBag) {
  // A stack of 3 unpaid arrows: one new arrow of the kind, with the stack's shop mark, flies and
  // the stack keeps 2; the last arrow of a stack flies itself. Either way it is noticed where it
  // lands, the no-use word of arrows (the fourth) is cleared and the flight spends the turn.
  place(player_unit, 25, 25);
  player_unit->dir[player_unit->slot] = {1, 0};
  player_unit->player->no_use[3] = 1;
  FloorObject* stack = carry(ARROWS);
  stack->item->count = 3;
  stack->item->shop_owned = 1;
  command(3, stack, inventory);
  EXPECT_EQ(answer(), REPLY_TURN_SPENT);
  EXPECT_EQ(stack->item->count, 2);
  EXPECT_TRUE(holds(inventory, stack));
  EXPECT_EQ(player_unit->player->no_use[3], 0);
  std::vector<FloorObject*> landed = arrows_on_floor();
  ASSERT_EQ(landed.size(), 1u);
  EXPECT_NE(landed[0], stack);
  EXPECT_EQ(item_kind(landed[0]), ARROWS);
  EXPECT_EQ(landed[0]->item->count, 1);
  EXPECT_EQ(landed[0]->item->shop_owned, 1);
  EXPECT_EQ(landed[0]->noticed, 1);
  end_command();

  FloorObject* last = carry(ARROWS);
  last->item->count = 1;
  player_unit->dir[player_unit->slot] = {0, 1};  // away from the first, so that it lands alone
  command(3, last, inventory);
  EXPECT_EQ(answer(), REPLY_TURN_SPENT);
  EXPECT_FALSE(holds(inventory, last));
  landed = arrows_on_floor();
  EXPECT_NE(std::find(landed.begin(), landed.end(), last), landed.end());
}

TEST_F(ItemCommands, ThrowingAWornSwordTakesItOffFirst) {
  // A worn sword that is not cursed is taken off (the player's attack falls back), leaves the
  // bag and flies; it lands noticed, and its flight spends the turn.
  place(player_unit, 25, 25);
  player_unit->dir[player_unit->slot] = {0, 1};
  const int bare = player_unit->attack;
  FloorObject* sword = carry(SWORD);
  sword->item->equipped = 1;
  player_equip_abilities();
  ASSERT_GT(player_unit->attack, bare);
  command(11, sword, inventory);
  EXPECT_EQ(answer(), REPLY_TURN_SPENT);
  EXPECT_EQ(sword->item->equipped, 0);
  EXPECT_EQ(player_unit->attack, bare);
  EXPECT_FALSE(holds(inventory, sword));
  EXPECT_TRUE(holds(floor_objects, sword));
  EXPECT_EQ(sword->noticed, 1);
}

TEST_F(ItemCommands, TheDetailsPageShowsTheItemAndGoesBack) {
  FloorObject* sword = carry(SWORD);
  command(13, sword, inventory);
  Task* page = task_find_child(controller, &tas_ctr_itemsyousai);
  ASSERT_NE(page, nullptr);
  const MenuState* m = static_cast<const MenuState*>(page->work);
  EXPECT_EQ(m->object, sword);
  EXPECT_EQ(m->page, 0);
  EXPECT_EQ(m->cursor, 0);
  EXPECT_TRUE(answers.empty());
  task_send(nullptr, page, MENU_CANCEL, nullptr, 0);
  EXPECT_EQ(answers, std::vector<int>{REPLY_BACK}) << "back to the list that opened it";
  task_kill(page);
}

TEST_F(ItemCommands, SteppingOnAndDisarmingTraps) {
  // Stepping on the poison trap says "毒の罠を踏んだ。" and runs the trap's own action and effect
  // on the player, which spends the turn; disarming always works: the trap is gone and the turn
  // spent.
  place(player_unit, 25, 25);
  for (int id = 55; id <= 64; id++) player_unit->abilities[id] = 0;
  FloorObject* trap = trap_create(1);
  trap->x = 25;
  trap->y = 25;
  plist_append(floor_objects, trap);
  mes_log_clear();
  command(14, trap, floor_objects);
  EXPECT_EQ(mes_log_text().rfind("毒の罠を踏んだ。?", 0), 0u) << mes_log_text();
  EXPECT_NE(task_find_child(controller, &tas_exe_act_trap), nullptr);
  EXPECT_EQ(answer(), REPLY_TURN_SPENT);
  EXPECT_NE(player_unit->abilities[ABIL_POISON], 0);
  EXPECT_TRUE(holds(floor_objects, trap)) << "a trap stepped on stays";
  end_command();

  command(15, trap, floor_objects);
  EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
  EXPECT_EQ(floor_objects->count, 0);
}

TEST_F(ItemCommands, NamesAreReadBackDuringPlayback) {
  // During playback the name comes from the log: up to ten name records of two bytes each; the
  // first record of any other code ends the reading and is used up. Only ten records give the
  // kind its name; a recorded cancellation or a short run leaves it unnamed. No turn passes, and
  // the answer goes straight to the controller's parent.
  const char* const name = "ひとつめのくさですね";  // ten full-width characters: 20 bytes
  ASSERT_EQ(std::strlen(name), 20u);
  // The log says what the recording's said: a cancellation records which of its texts (0 the
  // list's, 3 a typed name with a character not allowed); a short run (a damaged log) says
  // nothing.
  struct Case {
    const char* what;
    int names;    // name records before the other record
    int other;    // the code of the record after them
    int32_t a;    // its first number
    bool named;
    const char* said;
  };
  const Case cases[] = {
      {"ten name records", 10, 150, 7, true, "名前を設定しました。?"},
      {"a cancellation in the list", 0, REPLAY_NAME_CANCEL, 0, false, "キャンセルされました。名前は設定されません。?"},
      {"a typed name refused", 0, REPLAY_NAME_CANCEL, 3, false, "入力文字に異常コードが含まれています。名前は設定されません。?"},
      {"three name records", 3, 150, 7, false, ""},
  };
  FloorObject* grass = carry(GRASS);
  ItemKnowledge& row = item_knowledge[GRASS];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    row.kind_named = 0;
    std::memset(row.player_name, 0, sizeof row.player_name);
    replay_begin(REPLAY_RECORDING, nullptr);
    replay_state = REPLAY_RECORDING;
    const int start = replay_count;
    for (int i = 0; i < c.names; i++)
      replay_put(REPLAY_ITEM_NAME, static_cast<uint8_t>(name[2 * i]), static_cast<uint8_t>(name[2 * i + 1]));
    replay_put(c.other, c.a, 0);
    replay_put(151, 8, 0);  // the next turn's record
    ASSERT_EQ(replay_play_recorded(), 0);
    replay_state = REPLAY_PLAYING;
    replay_count = start;
    // A controller that hears nothing itself: the answer goes past it to the menu above.
    static const TaskType deaf = {1, nullptr, nullptr, nullptr, nullptr, "deaf controller"};
    Task* own = task_create(probe, &deaf, TASK_PASSIVE, nullptr, 0);
    answers.clear();
    mes_log_clear();
    item_action_table[12].handler(own, grass, inventory);
    task_kill(own);
    EXPECT_EQ(answers, std::vector<int>{REPLY_NO_TURN});
    EXPECT_EQ(mes_log_text(), c.said);
    EXPECT_EQ(row.kind_named, c.named ? 1 : 0);
    EXPECT_EQ(std::string(row.player_name), c.named ? name : "");
    int32_t code = 0, a = 0, b = 0;
    replay_next(&code, &a, &b);
    if (c.names == 10) {
      EXPECT_EQ(code, c.other) << "a full name reads no further";
      EXPECT_EQ(a, c.a);
    } else {
      EXPECT_EQ(code, 151) << "the record that ended the name is used up";
      EXPECT_EQ(a, 8);
    }
    replay_free();
    replay_state = 0;
  }
}

TEST(PriceNames, NumberedPerGroupAndHundredGoldBand) {
  std::memset(price_name_counters, 0, sizeof price_name_counters);
  struct Case {
    int category, price, expected;
  };
  const Case cases[] = {
      {CAT_WEAPON, 500, 1}, {CAT_WEAPON, 599, 2},  // one band of 100 gold
      {CAT_GRASS, 500, 1},  {CAT_SCROLL, 500, 1},  // grass and scrolls count apart
      {CAT_RING, 550, 3},                          // every other category shares group 0
      {CAT_WEAPON, 12800, 1}, {CAT_WEAPON, 12800, 1},  // past the last band: always 1
  };
  for (const Case& c : cases) EXPECT_EQ(price_name_counter(c.category, c.price), c.expected) << c.price;
}

}  // namespace
