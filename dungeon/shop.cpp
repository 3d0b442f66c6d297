/*
 * Stocks a floor's shop and catches theft by comparing what lies in its room with totals kept in
 * shop_state. The setup places the keepers, drops the goods and records their count and value. The
 * watch then runs every turn: it greets the player on entry and, once the player is outside,
 * compares the room with those totals and ends in thanks or the alarm. After an alarm it does
 * nothing more. Both sides of the value comparison use item_price, so a change there affects them
 * alike.
 */
#include "dungeon/shop.h"

#include "core/random.h"
#include "core/sound.h"
#include "core/task.h"
#include "data/item_table.h"
#include "data/item_weights.h"
#include "data/monster_table.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/run_values.h"
#include "dungeon/units.h"
#include "screen/mes_window.h"

ShopState shop_state;

namespace {

constexpr int BGM_SHOP = 4;

FloorObject* object_of(const PtrList* list, int i) { return static_cast<FloorObject*>(list->items[i]); }

bool shop_owned(const FloorObject* object) { return object->class_ == OBJECT_ITEM && object->item->shop_owned; }

// The shop-flagged items on the floor and in the inventory: their count and their value.
void count_stock(int* count, int* value) {
  *count = 0;
  *value = 0;
  // Goods the player carries count as stock too, so picking one up leaves the totals unchanged.
  for (const PtrList* list : {floor_objects, inventory}) {
    if (!list) continue;
    for (int i = 0; i < list->count; i++) {
      const FloorObject* object = object_of(list, i);
      if (!shop_owned(object)) continue;
      ++*count;
      *value += item_price(object);
    }
  }
}

// The keeper's post beside its entrance: the preferred cell when it and the cell beyond it (one
// step further along the wall) are open room floor for the keeper, else the fallback cell.
ShopCell keeper_post(const Unit* keeper, ShopCell preferred, ShopCell beyond, ShopCell fallback) {
  auto usable = [keeper](ShopCell c) { return unit_can_enter(keeper, c.x, c.y) && room_at(c.x, c.y) != -1; };
  // The fallback is taken untested. For a top entrance at x 10 the post is 9 if both 9 and 8 are
  // usable, else 11.
  return usable(preferred) && usable(beyond) ? preferred : fallback;
}

}  // namespace

bool in_shop_room(const FloorObject* object) {
  const Room& room = rooms[shop_state.room];
  return object->class_ == OBJECT_ITEM && object->x >= room.x1 && object->x <= room.x2 && object->y >= room.y1 &&
         object->y <= room.y2;
}

void recount_goods() {
  // Only the count is renewed; the value is dropped and stock_value stays as it was.
  int value = 0;
  count_stock(&shop_state.goods_count, &value);
}

void shop_setup(int room, int top_x, int bottom_x, int left_y, int right_y) {
  const Room& r = rooms[room];
  shop_state.active = 1;
  shop_state.alarm = 0;
  shop_state.inside = 0;
  shop_state.room = room;
  shop_state.goods_count = 0;
  shop_state.shopkeeper_hostile = 0;
  shop_state.shop_sister_hostile = 0;
  struct Side {
    int given;
    ShopCell entrance, preferred, beyond, fallback;
  };
  const Side sides[4] = {
      {top_x, {top_x, r.y1}, {top_x - 1, r.y1}, {top_x - 2, r.y1}, {top_x + 1, r.y1}},
      {bottom_x, {bottom_x, r.y2}, {bottom_x + 1, r.y2}, {bottom_x + 2, r.y2}, {bottom_x - 1, r.y2}},
      {left_y, {r.x1, left_y}, {r.x1, left_y + 1}, {r.x1, left_y + 2}, {r.x1, left_y - 1}},
      {right_y, {r.x2, right_y}, {r.x2, right_y - 1}, {r.x2, right_y - 2}, {r.x2, right_y + 1}},
  };
  int placed = 0;
  for (const Side& side : sides) {
    if (placed == 2) break;
    if (side.given == -1) continue;
    Unit* keeper = monster_create(MONSTER_SHOPKEEPER + placed);
    unit_place_near(keeper, side.entrance.x, side.entrance.y);
    unit_list_add(keeper);
    shop_state.entrances[placed] = side.entrance;
    shop_state.posts[placed] = keeper_post(keeper, side.preferred, side.beyond, side.fallback);
    placed++;
  }

  const int theme = shop_categories[random_between(0, SHOP_CATEGORY_COUNT - 1)];
  const int cx = (r.x1 + r.x2) / 2, cy = (r.y1 + r.y2) / 2;
  for (int goods = 0; goods < SHOP_GOODS;) {
    const int kind = shop_pick_kind();
    // Kinds outside the theme are drawn again without counting, so a themed category needs at
    // least one kind with weight in this course's table for the loop to end.
    if (theme != SHOP_ANY_CATEGORY && item_table[kind].category != theme) continue;
    FloorObject* item = item_create(kind);
    item_drop(item, cx, cy, false);
    // A drop with no free cell left frees the item; only what landed is for sale.
    if (plist_count(floor_objects) > 0 && floor_objects->items[floor_objects->count - 1] == item)
      item->item->shop_owned = 1;
    // Counted even if the drop found no cell, so a crowded room ends the loop with fewer goods.
    goods++;
  }
  count_stock(&shop_state.goods_count, &shop_state.stock_value);
}

int shop_pick_kind() {
  const int32_t* weights = shop_weights[course];
  int sum = 0;
  for (int kind = 0; kind < ITEM_KIND_COUNT; kind++) sum += weights[kind];
  // With weights 2, 0, 3 the roll runs from 1 to 5: 1 and 2 give kind 0, 3 to 5 give kind 2, and
  // the kind of weight 0 is never drawn.
  const int r = random_between(1, sum);
  int running = 0;
  for (int kind = 0; kind < ITEM_KIND_COUNT; kind++) {
    running += weights[kind];
    if (running >= r) return kind;
  }
  return ITEM_KIND_COUNT - 1;
}

bool shop_keeper_peaceful(const Unit* unit) {
  const int row = unit_row_index(unit);
  return (row == MONSTER_SHOPKEEPER && !shop_state.shopkeeper_hostile) ||
         (row == MONSTER_SHOP_SISTER && !shop_state.shop_sister_hostile);
}

bool player_in_open_shop() {
  return shop_state.active == 1 && shop_state.alarm == 0 && player_unit &&
         room_at(player_unit->x, player_unit->y) == shop_state.room;
}

void shop_watch() {
  if (shop_state.active != 1 || shop_state.alarm != 0) return;
  // Goods may be carried about inside the room; the comparison below waits until the player has
  // left it.
  if (room_at(player_unit->x, player_unit->y) == shop_state.room) {
    if (shop_state.inside == 0) {
      mes_add("店主「いらっしゃいませ。」");
      bgm_play(BGM_SHOP);
      shop_state.inside = 1;
    }
    return;
  }
  // A good that was put back can still fail the value test if its count fell: a staff priced 500
  // is worth 800 at count 3 but 700 at count 2. The item count includes the player's own items
  // lying there.
  if (shop_room_goods_value() < shop_state.stock_value || shop_room_item_count() < shop_state.goods_count) {
    mes_add("店主「泥棒！」");
    bgm_play(BGM_ALARM);
    shop_state.alarm = 1;
    // The flags are per kind, not per unit, so the keepers already posted turn hostile along with
    // those called in below.
    shop_state.shopkeeper_hostile = 1;
    shop_state.shop_sister_hostile = 1;
    collect_arrows();
    clear_shop_flags();
    for (int row : {MONSTER_SHOPKEEPER, MONSTER_SHOP_SISTER}) {
      for (int i = 0; i < THEFT_KEEPERS; i++) {
        Unit* keeper = monster_create(row);
        if (!unit_random_warp(keeper)) {
          unit_discard(keeper);  // not one free cell on the floor
          continue;
        }
        unit_list_add(keeper);
      }
    }
    shop_state.inside = 0;
  } else if (shop_state.inside == 1) {
    mes_add("店主「ありがとうございました。」");
    bgm_for_floor();
    shop_state.inside = 0;
  }
}

int item_price(const FloorObject* object) {
  if (!object || object->class_ != OBJECT_ITEM) return 0;
  const ItemRow* row = object->item->kind_row;
  int n = object->item->count;
  // Staffs, scrolls, mana and bread add 100 per count to the base price, while arrows are priced
  // by the piece: 12 at 10 make 120. Other categories ignore the count.
  switch (row->category) {
    case CAT_STAFF:
    case CAT_SCROLL:
    case CAT_MANA:
    case CAT_BREAD:
      return row->price + 100 * n;
    case CAT_ARROW:
      return row->price * n;
    default:
      return row->price;
  }
}

int shop_room_goods_value() {
  int value = 0;
  for (int i = 0; i < floor_objects->count; i++) {
    const FloorObject* object = object_of(floor_objects, i);
    // in_shop_room goes first because it establishes that the object is an item before its item
    // data is read.
    if (in_shop_room(object) && object->item->shop_owned) value += item_price(object);
  }
  return value;
}

int shop_room_unowned_value() {
  int value = 0;
  for (int i = 0; i < floor_objects->count; i++) {
    const FloorObject* object = object_of(floor_objects, i);
    if (in_shop_room(object) && !object->item->shop_owned) value += item_price(object);
  }
  return value;
}

int shop_room_item_count() {
  int count = 0;
  for (int i = 0; i < floor_objects->count; i++) {
    const FloorObject* object = object_of(floor_objects, i);
    // Coins are left out, so gold dropped in the room cannot stand in for a missing good.
    if (in_shop_room(object) && item_category(object) != CAT_COIN) count++;
  }
  return count;
}
