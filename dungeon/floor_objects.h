// Floor objects and items: `FloorObject` (an item, the stairs included, or a trap, lying on a cell,
// carried in the inventory or in a monster's bag) and `ItemData`, with their stored layouts (saves
// and replay snapshots copy the first FLOOR_OBJECT_STORED_SIZE and ITEM_DATA_STORED_SIZE bytes;
// pointer slots are written as 0). Three sources share this header: floor_objects.cpp keeps the
// floor's object lists (the items and traps of a new floor, dropping onto the nearest free cell,
// the wanted-item search, monsters' bags, the shop flags); item_making.cpp creates and rolls items
// and traps, derives the values of equipment, strengthens, curses and merges; item_texts.cpp
// writes display names and announces and records identified kinds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/task.h"
#include "data/item_table.h"

struct Room;
struct TrapRow;
struct Unit;

enum ObjectClass : int32_t { OBJECT_ITEM = 0, OBJECT_TRAP = 1 };

// Flags added to an item kind (data/item_table.h) in a request to item_create.
enum {
  ITEM_RARE = 0x1000000,    // added to a kind: ask item_create for a rare item
  ITEM_UNIQUE = 0x2000000,  // added to a kind: ask for a unique item
};

struct ItemData;

constexpr size_t FLOOR_OBJECT_STORED_SIZE = 44;

struct FloorObject {
  int32_t class_;       // ObjectClass
  uint32_t data_slot;   // stored pointer slot
  int32_t x, y;
  int32_t picture;      // animation row of the object's image
  int32_t anim_frame;
  uint32_t anim_time;
  int32_t offset_dx, offset_dy, offset_dist;
  uint8_t noticed;      // the player has seen it
  uint8_t reserved_41[3];
  // Live pointers: an item's data, or a trap's row.
  ItemData* item;
  const TrapRow* trap;
};
static_assert(offsetof(FloorObject, x) == 8);
static_assert(offsetof(FloorObject, picture) == 16);
static_assert(offsetof(FloorObject, anim_time) == 24);
static_assert(offsetof(FloorObject, noticed) == 40);
static_assert(offsetof(FloorObject, item) >= FLOOR_OBJECT_STORED_SIZE);

constexpr size_t ITEM_DATA_STORED_SIZE = 264;
constexpr int ITEM_SLOTS = 10;
constexpr int ITEM_MERGE_SLOT_LIMIT = 5;  // merging adds abilities only below slot 5

struct ItemSlot {
  int32_t id;  // AbilityId, 218 empty
  int32_t value;
};

struct ItemData {
  int32_t count;          // uses, plus value, or number, by category
  int32_t initial_count;  // a staff's uses when created
  uint8_t identified;
  uint8_t reserved_9[3];
  uint32_t kind_slot;     // stored pointer slot (files keep the kind beside the record)
  uint8_t equipped;
  uint8_t reserved_17;
  uint8_t smell;
  uint8_t reserved_19[61];
  uint8_t shop_owned;
  char name[67];          // generated name of equipment
  int32_t rarity;         // 0 normal, 1 rare, 2 unique
  uint8_t cursed;
  uint8_t reserved_153[3];
  ItemSlot slots[ITEM_SLOTS];
  uint8_t reserved_236[4];
  double main_value;      // attack (weapon) or defence (shield)
  double sub_value;       // hit (weapon) or evasion (shield)
  int32_t unique_index;
  uint8_t reserved_260[4];
  // Live pointer.
  const ItemRow* kind_row;
};
static_assert(offsetof(ItemData, identified) == 8);
static_assert(offsetof(ItemData, kind_slot) == 12);
static_assert(offsetof(ItemData, equipped) == 16);
static_assert(offsetof(ItemData, smell) == 18);
static_assert(offsetof(ItemData, shop_owned) == 80);
static_assert(offsetof(ItemData, name) == 81);
static_assert(offsetof(ItemData, rarity) == 148);
static_assert(offsetof(ItemData, cursed) == 152);
static_assert(offsetof(ItemData, slots) == 156);
static_assert(offsetof(ItemData, main_value) == 240);
static_assert(offsetof(ItemData, sub_value) == 248);
static_assert(offsetof(ItemData, unique_index) == 256);
static_assert(offsetof(ItemData, kind_row) >= ITEM_DATA_STORED_SIZE);

// The floor's lists (created and destroyed by the dungeon run).
extern PtrList* floor_objects;  // lying on the floor, in drop order
extern PtrList* inventory;      // the player's carried items, in order

void floor_object_lists_create();
void floor_object_lists_destroy();

FloorObject* floor_object_new(int class_);
void floor_object_free(FloorObject* object);
void floor_object_free_any(void* object);  // for plist_destroy
FloorObject* floor_object_at(int x, int y);
FloorObject* item_create(int kind);
FloorObject* trap_create(int row);
int item_random_kind();
void place_floor_items();
// A trap_table row drawn by the placement weights (one draw).
int trap_random_row();
// The 5 to 7 random items of a themed room, each dropped near random cells of the room until it
// lies in a room; with max_tries >= 0 an item stops after that many tries where the last put it.
void room_scatter_items(const Room& room, int max_tries);
void item_place_random(FloorObject* object);
void item_drop(FloorObject* object, int x, int y, bool need_line);
bool item_line_clear(int from_x, int from_y, int to_x, int to_y);
// The nearest free item in the unit's room (in a corridor, the 3 x 3 cells around it) that
// `mode` wants: 0 anything a picker takes, 1 meat, 2 smelly items; first in the list on a tie.
FloorObject* nearest_floor_object(const Unit* unit, int mode);
// Item searches in bulk: while a hold lives, no floor object appears, goes, moves or changes,
// so each mode's wanted objects are listed once, at its first search. Holds nest.
struct FloorObjectSearchHold {
  FloorObjectSearchHold();
  ~FloorObjectSearchHold();
  FloorObjectSearchHold(const FloorObjectSearchHold&) = delete;
  FloorObjectSearchHold& operator=(const FloorObjectSearchHold&) = delete;
};
void item_equipment_values(FloorObject* item);
void items_refresh_values();
int item_ability_value(const FloorObject* item, int id);
const char* item_name(const FloorObject* object);
void item_clamp_count(FloorObject* object);
void item_strengthen(FloorObject* object);
void item_curse(FloorObject* object, bool announce);
void item_announce_identify(FloorObject* object);
void item_record_seen();
bool item_merge(FloorObject* into, FloorObject* from);
void monster_take_item(Unit* monster, FloorObject* item);
void collect_arrows();
void clear_shop_flags();

// The kind (item_table row) of an item, -1 for a trap.
int item_kind(const FloorObject* object);
// The category of an item's kind, -1 for a trap.
int item_category(const FloorObject* object);
// Rings, weapons and shields: the categories with ability slots and a generated name.
bool is_equipment_category(int category);
// The price of an item in the floor shop.
int item_price(const FloorObject* object);
