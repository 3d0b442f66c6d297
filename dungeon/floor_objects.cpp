/*
 * Stocks a new floor with its stairs, items and traps, finds cells for dropped objects, and tells
 * a unit which item to go for. An object belongs to whichever list holds it: the floor, the
 * inventory or a monster's bag. Placement runs from picking a room and cell down to item_drop,
 * which either appends the object to floor_objects or frees it. Callers find out which by checking
 * whether the object is now the last entry, so nothing else may be appended in between. The lists
 * must be created before anything is dropped.
 */
#include "dungeon/floor_objects.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/memory.h"
#include "core/random.h"
#include "core/sound.h"
#include "data/course_table.h"
#include "data/item_table.h"
#include "dungeon/conditions.h"
#include "dungeon/floor_map.h"
#include "dungeon/run_values.h"
#include "dungeon/shop.h"
#include "dungeon/units.h"
#include "screen/fx.h"
#include "screen/mes_log.h"

PtrList* floor_objects = nullptr;
PtrList* inventory = nullptr;

namespace {

bool in_room(const FloorObject* object) { return room_at(object->x, object->y) != -1; }

// Drops the object and reports whether it still exists.
bool drop_kept(FloorObject* object, int x, int y) {
  item_drop(object, x, y, false);
  // item_drop appends on success and frees on failure, so the last entry tells the two apart. Only
  // the address is compared; the object may already be freed and is not read.
  return plist_count(floor_objects) > 0 && floor_objects->items[floor_objects->count - 1] == object;
}

bool near_shop_entrance(const FloorObject* object) {
  if (!shop_state.active) return false;
  for (const ShopCell& e : shop_state.entrances) {
    int dx = object->x - e.x;
    int dy = object->y - e.y;
    if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) return true;
  }
  return false;
}

bool on_player_cell(const FloorObject* object) {
  return player_unit && player_unit->x == object->x && player_unit->y == object->y;
}

}  // namespace

void floor_object_lists_create() {
  if (!floor_objects) floor_objects = plist_new();
  if (!inventory) inventory = plist_new();
}

void floor_object_lists_destroy() {
  plist_destroy(floor_objects, floor_object_free_any);
  plist_destroy(inventory, floor_object_free_any);
  floor_objects = nullptr;
  inventory = nullptr;
}

FloorObject* floor_object_new(int class_) {
  FloorObject* object = static_cast<FloorObject*>(mem_alloc_zeroed(1, sizeof(FloorObject)));
  object->class_ = class_;
  // Only items get an ItemData. A trap's item pointer stays null from the zeroed memory, so class_
  // has to be checked before it is followed.
  if (class_ == OBJECT_ITEM) object->item = static_cast<ItemData*>(mem_alloc_zeroed(1, sizeof(ItemData)));
  return object;
}

void floor_object_free(FloorObject* object) {
  if (!object) return;
  std::free(object->item);
  std::free(object);
}

void floor_object_free_any(void* object) { floor_object_free(static_cast<FloorObject*>(object)); }

FloorObject* floor_object_at(int x, int y) {
  if (!floor_objects) return nullptr;
  for (int i = 0; i < floor_objects->count; i++) {
    FloorObject* object = static_cast<FloorObject*>(floor_objects->items[i]);
    if (object->x == x && object->y == y) return object;
  }
  return nullptr;
}

int item_kind(const FloorObject* object) {
  if (!object || object->class_ != OBJECT_ITEM || !object->item->kind_row) return -1;
  return object->item->kind_row->id;
}

int item_category(const FloorObject* object) {
  if (!object || object->class_ != OBJECT_ITEM || !object->item->kind_row) return -1;
  return object->item->kind_row->category;
}

void item_place_random(FloorObject* object) {
  // The room draw below repeats until it hits a usable room and would never end on a floor without
  // one. That case is settled first by freeing the object, which the caller must then not touch.
  // Shops are barred to items but open to traps.
  bool any = false;
  for (const Room& room : rooms)
    any = any || (room.kind != ROOM_NONE && room.kind != ROOM_JUNCTION &&
                  (object->class_ != OBJECT_ITEM || room.kind != ROOM_SHOP));
  if (!any) {
    floor_object_free(object);
    return;
  }
  int index;
  for (;;) {
    index = random_between(0, 11);
    int kind = rooms[index].kind;
    if (kind == ROOM_NONE || kind == ROOM_JUNCTION) continue;
    if (object->class_ == OBJECT_ITEM && kind == ROOM_SHOP) continue;
    break;
  }
  const Room& room = rooms[index];
  int x = room.x1, y = room.y1;
  // After 101 misses the last cell drawn is used even if it is wall or water; item_drop then looks
  // for open ground around it.
  for (int tries = 0; tries < 101; tries++) {
    x = random_between(room.x1, room.x2);
    y = random_between(room.y1, room.y2);
    int t = map_terrain(x, y);
    if (t == TERRAIN_ROOM_FLOOR || t == TERRAIN_CORRIDOR) break;
  }
  item_drop(object, x, y, false);
}

void item_drop(FloorObject* object, int x, int y, bool need_line) {
  // Cells holding another object, so that each ring is tested in one pass over the square.
  static bool taken[MAP_W * MAP_H];
  std::memset(taken, 0, sizeof taken);
  if (floor_objects) {
    for (int i = 0; i < floor_objects->count; i++) {
      const FloorObject* other = static_cast<const FloorObject*>(floor_objects->items[i]);
      if (other != object && map_inside(other->x, other->y)) taken[other->x * MAP_H + other->y] = true;
    }
  }
  static int cells[101 * 101];
  // Each pass rescans the full square of side 2r + 1, but the smaller squares gave nothing, so
  // whatever is found lies on the outer ring. The object thus lands on a random one of the nearest
  // cells, a diagonal step counting as 1. At r = 50 the square has 101 x 101 cells, the size of
  // the buffer.
  for (int r = 0; r <= 50; r++) {
    int count = 0;
    for (int cx = x - r; cx <= x + r; cx++) {
      for (int cy = y - r; cy <= y + r; cy++) {
        if (!map_inside(cx, cy)) continue;
        int t = map_terrain(cx, cy);
        if (t != TERRAIN_ROOM_FLOOR && t != TERRAIN_CORRIDOR) continue;
        if (taken[cx * MAP_H + cy]) continue;
        if (need_line && !item_line_clear(x, y, cx, cy)) continue;
        cells[count++] = cx * MAP_H + cy;
      }
    }
    if (count == 0) continue;
    int pick = random_between(0, count - 1);
    // Undoes the packing: (12, 30) is stored as 12 * 58 + 30 = 726, and 726 / 58 = 12, 726 % 58 =
    // 30.
    object->x = cells[pick] / MAP_H;
    object->y = cells[pick] % MAP_H;
    plist_append(floor_objects, object);
    return;
  }
  if (object->class_ == OBJECT_ITEM) {
    char line[1200];
    std::snprintf(line, sizeof line, "%sはどこかへ消えてしまった。", item_name(object));
    mes_add(line);
  }
  floor_object_free(object);
}

bool item_line_clear(int from_x, int from_y, int to_x, int to_y) {
  auto open = [](int x, int y) {
    if (!map_inside(x, y)) return false;
    int t = map_terrain(x, y);
    // Relies on the numbering of Terrain: both wall values lie below TERRAIN_WATER. Water lets a
    // line pass although nothing can be dropped on it.
    return t >= TERRAIN_WATER && t <= TERRAIN_CORRIDOR;
  };
  // Tries two walks, one preferring x steps and one preferring y steps, each turning to the other
  // axis when its own is blocked or finished. Steps only ever go toward the target, so a walk
  // either arrives or gets stuck. From (10, 10) to (12, 11) the first walk visits (11, 10), (12,
  // 10) and (12, 11) if they are open. The starting cell is not tested.
  for (int prefer_y = 0; prefer_y <= 1; prefer_y++) {
    int x = from_x, y = from_y;
    for (;;) {
      if (x == to_x && y == to_y) return true;
      int sx = to_x > x ? 1 : (to_x < x ? -1 : 0);
      int sy = to_y > y ? 1 : (to_y < y ? -1 : 0);
      bool can_x = sx != 0 && open(x + sx, y);
      bool can_y = sy != 0 && open(x, y + sy);
      if (!prefer_y && can_x)
        x += sx;
      else if (can_y)
        y += sy;
      else if (prefer_y && can_x)
        x += sx;
      else
        break;
    }
  }
  return false;
}

void place_floor_items() {
  item_place_random(item_create(ITEM_STAIRS));

  int n;
  if (floor_number <= 10)
    n = random_between(4, 7);
  else if (floor_number <= 30)
    n = random_between(4, 6);
  else
    n = random_between(3, 6);
  // Integer division rounds down: 5 becomes 7, and 7 becomes 10.
  if (course == 4 || course == 5) n = n * 3 / 2;
  for (int i = 0; i < n; i++) {
    int kind = item_random_kind();
    if (floor_number <= 5) {
      // On floors up to 5, one result out of 21 replaces the kind already drawn with a weapon, a
      // shield or a ring.
      int equipment = random_between(0, 20);
      if (equipment == 0) {
        int d = random_between(0, 2);
        if (d == 0)
          kind = random_between(ITEM_WEAPON_FIRST, ITEM_WEAPON_LAST);
        else if (d == 1)
          kind = random_between(ITEM_SHIELD_FIRST, ITEM_SHIELD_LAST);
        else
          kind = ITEM_RING;
      }
    }
    FloorObject* item = item_create(kind);
    // item_drop can spill into a corridor, so the item is taken off the list and placed again
    // until it lies in a room. If placement freed it, the last entry is not this item and the loop
    // ends before in_room reads it.
    do {
      plist_remove(floor_objects, item);
      item_place_random(item);
    } while (plist_count(floor_objects) > 0 && floor_objects->items[floor_objects->count - 1] == item &&
             !in_room(item));
  }

  const CourseRow& row = course_table[course];
  int m = random_between(row.trap_min, row.trap_max);
  for (int i = 0; i < m; i++) {
    FloorObject* trap = trap_create(trap_random_row());
    // Traps must also keep off the player's cell and the 3 x 3 cells around each shop entrance.
    // The kept test has to come first, because the position checks read the trap.
    for (;;) {
      plist_remove(floor_objects, trap);
      item_place_random(trap);
      bool kept = plist_count(floor_objects) > 0 && floor_objects->items[floor_objects->count - 1] == trap;
      if (!kept) break;
      if (in_room(trap) && !on_player_cell(trap) && !near_shop_entrance(trap)) break;
    }
  }

  for (int i = 0; i < ROOM_COUNT; i++)
    if (rooms[i].kind == ROOM_THEMED) room_scatter_items(rooms[i], -1);
}

void room_scatter_items(const Room& room, int max_tries) {
  int count = random_between(5, 7);
  for (int j = 0; j < count; j++) {
    int kind = item_random_kind();
    FloorObject* item = item_create(kind);
    for (int tries = 0; max_tries < 0 || tries < max_tries; tries++) {
      plist_remove(floor_objects, item);
      // Here y is drawn before x, the reverse of item_place_random; swapping them would move the
      // items for the same generator state.
      int y = random_between(room.y1, room.y2);
      int x = random_between(room.x1, room.x2);
      if (!drop_kept(item, x, y)) break;
      if (in_room(item)) break;
    }
  }
}

namespace {

// While searches are held, the objects each mode of nearest_floor_object wants, in list order,
// made at the first search of that mode.
int search_holds = 0;
std::vector<FloorObject*> held_wanted[3];
bool held_made[3] = {false, false, false};

}  // namespace

FloorObjectSearchHold::FloorObjectSearchHold() {
  // Only the outermost hold discards the old lists; a nested one keeps what was gathered. The
  // destructor needs no cleanup, since the lists are ignored while the count is 0.
  if (search_holds++ == 0)
    for (bool& made : held_made) made = false;
}

FloorObjectSearchHold::~FloorObjectSearchHold() { search_holds--; }

FloorObject* nearest_floor_object(const Unit* unit, int mode) {
  if (!floor_objects) return nullptr;
  auto wanted = [mode](const FloorObject* object) {
    if (object->class_ != OBJECT_ITEM || object->item->shop_owned) return false;
    // Mode 0 passes over special items except the torch. Goods still owned by the shop are refused
    // in every mode.
    if (mode == 0) return item_category(object) != CAT_SPECIAL || item_kind(object) == ITEM_TORCH;
    if (mode == 1) return item_category(object) == CAT_MEAT;
    return object->item->smell != 0;
  };
  // Held searches look only at the objects their mode wants, listed once.
  std::vector<FloorObject*>* held = nullptr;
  if (search_holds > 0) {
    const int m = mode == 0 || mode == 1 ? mode : 2;
    held = &held_wanted[m];
    if (!held_made[m]) {
      held->clear();
      for (int i = 0; i < floor_objects->count; i++) {
        FloorObject* object = static_cast<FloorObject*>(floor_objects->items[i]);
        if (wanted(object)) held->push_back(object);
      }
      held_made[m] = true;
    }
    if (held->empty()) return nullptr;
  }
  // Every monster asks for smelly items and meat several times a turn, and most floors have
  // none: a look at the objects alone answers that before the area is worked out.
  if (mode != 0 && !held) {
    bool any = false;
    for (int i = 0; i < floor_objects->count && !any; i++)
      any = wanted(static_cast<const FloorObject*>(floor_objects->items[i]));
    if (!any) return nullptr;
  }
  int x1, y1, x2, y2;
  int room = room_at(unit->x, unit->y);
  if (room != -1) {
    x1 = rooms[room].x1;
    y1 = rooms[room].y1;
    x2 = rooms[room].x2;
    y2 = rooms[room].y2;
  } else {
    x1 = unit->x - 1;
    y1 = unit->y - 1;
    x2 = unit->x + 1;
    y2 = unit->y + 1;
  }
  FloorObject* best = nullptr;
  int best_distance = 0;
  const int count = held ? static_cast<int>(held->size()) : floor_objects->count;
  for (int i = 0; i < count; i++) {
    FloorObject* object = held ? (*held)[i] : static_cast<FloorObject*>(floor_objects->items[i]);
    if (object->x < x1 || object->x > x2 || object->y < y1 || object->y > y2) continue;
    const Unit* there = map_inside(object->x, object->y) ? unit_grid[object->x * MAP_H + object->y] : nullptr;
    // Another unit standing on the object rules it out, while the searcher's own cell is allowed
    // and gives distance 0. The grid is read afresh even under a hold, so units may move between
    // held searches.
    if (there && there != unit) continue;
    if (!held && !wanted(object)) continue;
    int dx = std::abs(object->x - unit->x);
    int dy = std::abs(object->y - unit->y);
    int distance = dx > dy ? dx : dy;
    if (!best || distance < best_distance) {
      best = object;
      best_distance = distance;
    }
  }
  return best;
}

void monster_take_item(Unit* monster, FloorObject* item) {
  play_sound_effect(SE_DRINK);
  monster->monster->items_received += 1;
  monster_wake(monster);
  PtrList* bag = monster->monster->bag;
  // Only the last bag entry is tried for a merge. A merged item is freed, so it must already be
  // off the floor list and the caller must forget its pointer.
  if (bag->count > 0 && item_merge(static_cast<FloorObject*>(bag->items[bag->count - 1]), item)) {
    floor_object_free(item);
    fx_shrink_rings(monster->x, monster->y);
    play_sound_effect(SE_MERGE);
    return;
  }
  plist_append(bag, item);
}

void collect_arrows() {
  if (!inventory) return;
  // Runs backwards so that removing entry i leaves the indexes still to be visited unchanged.
  for (int i = inventory->count - 1; i >= 0; i--) {
    FloorObject* object = static_cast<FloorObject*>(inventory->items[i]);
    if (object->class_ != OBJECT_ITEM) continue;
    if (item_category(object) == CAT_ARROW && object->item->shop_owned && player_unit) {
      // The offset of the kind picks the stack: ITEM_ARROW_FIRST + 2 adds to stack 2. The count is
      // moved before the object is freed, and the continue keeps the flag write below from
      // touching freed memory.
      int stack = item_kind(object) - ITEM_ARROW_FIRST;
      if (stack >= 0 && stack < 6) {
        player_unit->player->arrow_stacks[stack]->item->count += object->item->count;
        plist_remove_at(inventory, i);
        floor_object_free(object);
        continue;
      }
    }
    object->item->shop_owned = 0;
  }
}

void clear_shop_flags() {
  if (!floor_objects) return;
  for (int i = 0; i < floor_objects->count; i++) {
    FloorObject* object = static_cast<FloorObject*>(floor_objects->items[i]);
    if (object->class_ == OBJECT_ITEM) object->item->shop_owned = 0;
  }
}
