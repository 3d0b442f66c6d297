// The floor shop: `ShopState` (56 bytes, saved whole), `shop_setup` called by the floor generator
// for the shop's room (keepers, posts, goods), the goods drawn by the course's shop weights, the
// watch that greets, thanks and catches thieves every turn, and the price of an item. The payment
// dialog tas_ctr_shop_pay is in dungeon/shop_pay.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

struct FloorObject;
struct Unit;

struct ShopCell {
  int32_t x, y;
};

struct ShopState {
  uint8_t active;  // 1 while the floor has a shop
  uint8_t reserved_1[3];
  int32_t room;
  uint8_t alarm;   // 1 after a theft: the shop is closed from then on
  uint8_t inside;  // the player is in the shop room and has been greeted
  uint8_t reserved_10[2];
  int32_t stock_value;  // the value of the goods the shop owns
  int32_t goods_count;  // shop-flagged items on the floor and in the inventory
  uint8_t shopkeeper_hostile;
  uint8_t shop_sister_hostile;
  uint8_t reserved_22[2];
  ShopCell posts[2];      // per keeper: the cell beside the entrance where he stands aside
  ShopCell entrances[2];  // per keeper: the entrance cell he guards
};
static_assert(sizeof(ShopState) == 56);
static_assert(offsetof(ShopState, inside) == 9);
static_assert(offsetof(ShopState, posts) == 24);
static_assert(offsetof(ShopState, entrances) == 40);

extern ShopState shop_state;

constexpr int SHOP_GOODS = 9;
constexpr int THEFT_KEEPERS = 7;  // of each kind, called in on a theft

// The shop's room and its entrances on the four sides (-1 for none; at most two are given):
// keepers at the entrances, nine goods near the room's centre, the stock counted.
void shop_setup(int room, int top_x, int bottom_x, int left_y, int right_y);
// A kind drawn by the current course's shop weights.
int shop_pick_kind();

// Every turn after the player's move: the welcome, the thanks, and the alarm on theft.
void shop_watch();

// A shopkeeper or his sister who has not turned hostile: no one's target and, beside the player,
// someone to talk to. The flags are not cleared on a floor without a shop, so a caller that
// must know there is one asks shop_state.active too.
bool shop_keeper_peaceful(const Unit* unit);

// True while the shop is open (set up, no alarm) and the player stands in its room.
bool player_in_open_shop();

// What lies in the shop's room now: the price total of the shop-flagged items, of the other
// items, and the number of items other than gold. Below the stock value or the goods count,
// something left unpaid.
int shop_room_goods_value();
int shop_room_unowned_value();
int shop_room_item_count();
// An item lying in the shop's room.
bool in_shop_room(const FloorObject* object);
// The goods count taken again from the shop-flagged items on the floor and in the inventory.
void recount_goods();
