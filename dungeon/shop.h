// The floor shop's state as the floor generator and the item placement use it: `ShopState`
// (56 bytes, saved whole), `shop_setup` called by the generator for the shop's room, and the
// price of an item.
#pragma once

#include <cstddef>
#include <cstdint>

struct ShopCell {
  int32_t x, y;
};

struct ShopState {
  uint8_t active;  // 1 while the floor has a shop
  uint8_t reserved_1[3];
  int32_t room;
  uint8_t alarm;
  uint8_t inside;
  uint8_t reserved_10[2];
  int32_t stock_value;
  int32_t goods_count;
  uint8_t shopkeeper_hostile;
  uint8_t shop_sister_hostile;
  uint8_t reserved_22[2];
  ShopCell posts[2];
  ShopCell entrances[2];
};
static_assert(sizeof(ShopState) == 56);
static_assert(offsetof(ShopState, inside) == 9);
static_assert(offsetof(ShopState, posts) == 24);
static_assert(offsetof(ShopState, entrances) == 40);

extern ShopState shop_state;

// The shop's room and its entrances on the four sides (-1 for none; at most two are given).
void shop_setup(int room, int top_x, int bottom_x, int left_y, int right_y);

// Every turn after the player's move: the welcome, the thanks, and the alarm on theft.
void shop_watch();

// What lies in the shop's room now: the price total of the shop-flagged items, and the number of
// items other than gold. Below the stock value or the goods count, something left unpaid.
int shop_room_goods_value();
int shop_room_item_count();
