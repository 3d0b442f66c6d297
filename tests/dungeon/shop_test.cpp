// The floor shop: prices, the set-up of keepers and goods, the watch over the room (welcome,
// thanks, theft) and the payment dialog's selling and buying.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sound.h"
#include "core/task.h"
#include "core/task_types.h"
#include "data/item_weights.h"
#include "data/monster_table.h"
#include "dungeon/menu.h"
#include "dungeon/shop.h"
#include "dungeon_fixture.h"

namespace {

constexpr int STAFF = 30, ARROWS = 160, WEAPON = 120, GRASS = 12;

class Shop : public ProbeFixture {
 protected:
  void SetUp() override {
    ProbeFixture::SetUp();
    while (inventory->count) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));
    // The shop is room 1 (20..30, 20..30 of the fixture's floor); the rest of room 0 lies outside.
    rooms[0] = Room{ROOM_NORMAL, 31, 20, 40, 30, 0, 0, ""};
    rooms[1] = Room{ROOM_SHOP, 20, 20, 30, 30, 0, 0, ""};
    shop_state.active = 1;
    shop_state.room = 1;
    bgm_current = BGM_NONE;
  }

  FloorObject* lay(int kind, int x, int y, bool owned) {
    FloorObject* o = item_create(kind);
    o->x = x;
    o->y = y;
    o->item->shop_owned = owned ? 1 : 0;
    plist_append(floor_objects, o);
    return o;
  }
  void stock_from_floor() {
    shop_state.stock_value = shop_room_goods_value();
    shop_state.goods_count = shop_room_item_count();
  }
  static void stand(int x, int y) {
    unit_grid_remove(player_unit);
    player_unit->x = x;
    player_unit->y = y;
    unit_grid_put(player_unit);
  }
  static int keepers(int row) {
    int n = 0;
    for (int i = 0; i < unit_list->count; i++)
      n += unit_row_index(static_cast<Unit*>(unit_list->items[i])) == row;
    return n;
  }
  // Opens the dialog with the keeper's words and answers its boxes in turn.
  Task* talk() {
    static const char name[] = "店主";
    return task_create(probe, &tas_ctr_shop_pay, TASK_RUNNING, name, sizeof name);
  }
  static Task* box(Task* pay) { return task_find_child(pay, &tas_ctr_yesnoselect); }
  static std::string question(Task* pay) { return static_cast<MenuState*>(box(pay)->work)->text; }
};

TEST_F(Shop, PricesByCategory) {
  struct Case {
    int kind, count, expected;
  };
  // The staff's kind costs 1000, an arrow 100, the mace 4000.
  const Case cases[] = {
      {STAFF, 3, 1300},   // staffs, scrolls, mana and bread: price plus 100 per count
      {ARROWS, 7, 700},   // arrows: price per arrow
      {WEAPON, 5, 4000},  // everything else: the kind's price, whatever the plus value
  };
  for (const Case& c : cases) {
    FloorObject* o = item_create(c.kind);
    o->item->count = c.count;
    EXPECT_EQ(item_price(o), c.expected) << "kind " << c.kind;
    floor_object_free(o);
  }
}

TEST_F(Shop, SetupPlacesKeepersPostsAndNineGoods) {
  struct Case {
    const char* what;
    int top_x, bottom_x, left_y, right_y;
    std::vector<ShopCell> entrances, posts;
  };
  const Case cases[] = {
      {"top and right", 25, -1, -1, 26, {{25, 20}, {30, 26}}, {{24, 20}, {30, 25}}},
      {"bottom; the preferred post has a wall beyond it", -1, 29, -1, -1, {{29, 30}}, {{28, 30}}},
      {"left", -1, -1, 24, -1, {{20, 24}}, {{20, 25}}},
  };
  map_set_tile(31, 30, TERRAIN_WALL);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(&shop_state, 0, sizeof shop_state);
    floor_object_lists_destroy();
    floor_object_lists_create();
    shop_setup(1, c.top_x, c.bottom_x, c.left_y, c.right_y);
    EXPECT_EQ(shop_state.active, 1);
    EXPECT_EQ(shop_state.room, 1);
    for (size_t e = 0; e < c.entrances.size(); e++) {
      EXPECT_EQ(shop_state.entrances[e].x, c.entrances[e].x) << e;
      EXPECT_EQ(shop_state.entrances[e].y, c.entrances[e].y) << e;
      EXPECT_EQ(shop_state.posts[e].x, c.posts[e].x) << e;
      EXPECT_EQ(shop_state.posts[e].y, c.posts[e].y) << e;
    }
    int value = 0;
    ASSERT_EQ(floor_objects->count, SHOP_GOODS);
    for (int i = 0; i < floor_objects->count; i++) {
      const FloorObject* o = static_cast<const FloorObject*>(floor_objects->items[i]);
      EXPECT_EQ(o->item->shop_owned, 1);
      EXPECT_EQ(room_at(o->x, o->y), 1);
      value += item_price(o);
    }
    EXPECT_EQ(shop_state.stock_value, value);
    EXPECT_EQ(shop_state.goods_count, SHOP_GOODS);
  }
  // One keeper per entrance: the shopkeeper first, the sister at the second entrance.
  EXPECT_EQ(keepers(MONSTER_SHOPKEEPER), 3);
  EXPECT_EQ(keepers(MONSTER_SHOP_SISTER), 1);
}

TEST_F(Shop, PickedKindsFollowTheShopWeights) {
  for (int i = 0; i < 200; i++) {
    const int kind = shop_pick_kind();
    ASSERT_GE(kind, 0);
    ASSERT_LT(kind, ITEM_KIND_COUNT);
    EXPECT_GT(shop_weights[course][kind], 0) << kind;
  }
}

TEST_F(Shop, WatchGreetsThanksAndCatchesThieves) {
  FloorObject* ware = lay(GRASS, 25, 25, true);
  lay(STAFF, 26, 25, true);
  stock_from_floor();

  stand(22, 22);
  shop_watch();
  shop_watch();
  EXPECT_EQ(mes_log_text(), "店主「いらっしゃいませ。」?") << "greeted once";
  EXPECT_EQ(bgm_current, 4);

  // Leaving with everything in place, and coming back: thanks, then a second welcome.
  mes_log_clear();
  stand(35, 22);
  shop_watch();
  stand(22, 22);
  shop_watch();
  EXPECT_EQ(mes_log_text(), "店主「ありがとうございました。」?店主「いらっしゃいませ。」?");

  // One's own item left in the shop changes nothing of the shop's goods.
  lay(WEAPON, 27, 27, false);
  mes_log_clear();
  stand(35, 22);
  shop_watch();
  EXPECT_EQ(shop_state.alarm, 0);
  EXPECT_EQ(mes_log_text(), "店主「ありがとうございました。」?");

  // A ware carried out of the room is theft.
  stand(22, 22);
  shop_watch();
  plist_remove(floor_objects, ware);
  plist_append(inventory, ware);
  const int units = unit_list->count;
  mes_log_clear();
  stand(35, 22);
  shop_watch();
  EXPECT_EQ(mes_log_text(), "店主「泥棒！」?");
  EXPECT_EQ(shop_state.alarm, 1);
  EXPECT_EQ(shop_state.inside, 0);
  EXPECT_EQ(shop_state.shopkeeper_hostile, 1);
  EXPECT_EQ(shop_state.shop_sister_hostile, 1);
  EXPECT_EQ(bgm_current, BGM_ALARM);
  EXPECT_EQ(unit_list->count, units + 2 * THEFT_KEEPERS);
  EXPECT_EQ(keepers(MONSTER_SHOPKEEPER), THEFT_KEEPERS);
  EXPECT_EQ(keepers(MONSTER_SHOP_SISTER), THEFT_KEEPERS);
  EXPECT_EQ(ware->item->shop_owned, 0);
  for (int i = 0; i < floor_objects->count; i++)
    EXPECT_EQ(static_cast<FloorObject*>(floor_objects->items[i])->item->shop_owned, 0);

  // The shop is closed from then on.
  mes_log_clear();
  stand(22, 22);
  shop_watch();
  EXPECT_EQ(mes_log_text(), "");
}

TEST_F(Shop, PutBackBeforeLeavingIsNoTheft) {
  FloorObject* ware = lay(GRASS, 25, 25, true);
  stock_from_floor();
  stand(22, 22);
  shop_watch();
  plist_remove(floor_objects, ware);
  plist_append(inventory, ware);
  plist_remove(inventory, ware);
  ware->x = 29;
  ware->y = 29;
  plist_append(floor_objects, ware);
  stand(35, 22);
  shop_watch();
  EXPECT_EQ(shop_state.alarm, 0);
}

// The mace's kind costs 4000: the shop pays a quarter, 1000.
TEST_F(Shop, SellingPaysAQuarterAndTheItemBecomesTheShops) {
  FloorObject* own = lay(WEAPON, 25, 25, false);
  stand(22, 22);
  player_unit->player->gold = 0;
  Task* pay = talk();
  ASSERT_NE(box(pay), nullptr);
  EXPECT_EQ(question(pay),
            "店主「お客様のアイテムを@41000Ｇ@7で買い取ります。よろしいですか？」?　　　　 は　い　　　　　　　　　　いいえ");
  task_send(nullptr, box(pay), MENU_DECIDE, nullptr, 0);
  EXPECT_EQ(player_unit->player->gold, 1000);
  EXPECT_EQ(own->item->shop_owned, 1);
  EXPECT_EQ(shop_state.stock_value, 4000);
  EXPECT_EQ(shop_state.goods_count, 1);
  // Nothing to pay for: the keeper thanks and the talk spends the turn.
  EXPECT_EQ(box(pay), nullptr);
  EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});

  // Declined: the item stays the player's.
  answers.clear();
  FloorObject* other = lay(WEAPON, 26, 25, false);
  task_kill(pay);
  pay = talk();
  task_send(nullptr, box(pay), MENU_CANCEL, nullptr, 0);
  EXPECT_EQ(other->item->shop_owned, 0);
  EXPECT_EQ(player_unit->player->gold, 1000);
  EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
}

// The mace costs 4000; haggling takes a fifth off, 3200.
TEST_F(Shop, BuyingWithAndWithoutHaggling) {
  struct Case {
    const char* what;
    bool haggle;
    int gold, bill, gold_after, stock_after;
    bool bought;
  };
  const Case cases[] = {
      {"full price", false, 5000, 4000, 1000, 0, true},
      {"haggled: the stock loses the full price", true, 5000, 3200, 1800, 0, true},
      {"not enough gold", false, 3999, 4000, 3999, 4000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answers.clear();
    while (floor_objects->count) floor_object_free(static_cast<FloorObject*>(plist_pop(floor_objects)));
    while (inventory->count) floor_object_free(static_cast<FloorObject*>(plist_pop(inventory)));
    FloorObject* ware = lay(WEAPON, 25, 25, true);
    stock_from_floor();
    plist_remove(floor_objects, ware);
    plist_append(inventory, ware);
    player_unit->abilities[112] = c.haggle ? 1 : 0;
    player_unit->player->gold = c.gold;
    mes_log_clear();
    Task* pay = talk();
    ASSERT_NE(box(pay), nullptr);
    EXPECT_EQ(question(pay), "店主「お客様のお買い上げのアイテムは?@4" + std::to_string(c.bill) +
                                 "Ｇ@7になります。よろしいですか？」?　　　　 は　い　　　　　　　　　　いいえ");
    task_send(nullptr, box(pay), MENU_DECIDE, nullptr, 0);
    EXPECT_EQ(player_unit->player->gold, c.gold_after);
    EXPECT_EQ(shop_state.stock_value, c.stock_after);
    EXPECT_EQ(ware->item->shop_owned, c.bought ? 0 : 1);
    EXPECT_EQ(shop_state.goods_count, c.bought ? 0 : 1);
    EXPECT_EQ(mes_log_text(), c.bought ? "店主「ありがとうございました。」?" : "店主「お客様、お金が足りませんよ！」?");
    EXPECT_EQ(answers, std::vector<int>{REPLY_TURN_SPENT});
    task_kill(pay);
  }
}

}  // namespace
