#include "dungeon/shop.h"

#include <cstring>

#include "data/item_table.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"

ShopState shop_state;

// The room and its entrance cells; the keepers and the goods are added by the shop's own rules.
void shop_setup(int room, int top_x, int bottom_x, int left_y, int right_y) {
  const Room& r = rooms[room];
  shop_state.active = 1;
  shop_state.alarm = 0;
  shop_state.inside = 0;
  shop_state.room = room;
  shop_state.goods_count = 0;
  shop_state.shopkeeper_hostile = 0;
  shop_state.shop_sister_hostile = 0;
  const ShopCell candidates[4] = {{top_x, r.y1}, {bottom_x, r.y2}, {r.x1, left_y}, {r.x2, right_y}};
  const int given[4] = {top_x, bottom_x, left_y, right_y};
  int placed = 0;
  for (int side = 0; side < 4 && placed < 2; side++) {
    if (given[side] == -1) continue;
    shop_state.entrances[placed] = candidates[side];
    placed++;
  }
}

int item_price(const FloorObject* object) {
  if (!object || object->class_ != OBJECT_ITEM) return 0;
  const ItemRow* row = object->item->kind_row;
  int n = object->item->count;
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

namespace {

bool in_shop_room(const FloorObject* object) {
  const Room& room = rooms[shop_state.room];
  return object->class_ == OBJECT_ITEM && object->x >= room.x1 && object->x <= room.x2 && object->y >= room.y1 &&
         object->y <= room.y2;
}

}  // namespace

int shop_room_goods_value() {
  int value = 0;
  for (int i = 0; i < floor_objects->count; i++) {
    const FloorObject* object = static_cast<const FloorObject*>(floor_objects->items[i]);
    if (in_shop_room(object) && object->item->shop_owned) value += item_price(object);
  }
  return value;
}

int shop_room_item_count() {
  int count = 0;
  for (int i = 0; i < floor_objects->count; i++) {
    const FloorObject* object = static_cast<const FloorObject*>(floor_objects->items[i]);
    if (in_shop_room(object) && item_category(object) != CAT_COIN) count++;
  }
  return count;
}
