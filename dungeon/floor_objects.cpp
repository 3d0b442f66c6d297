#include "dungeon/floor_objects.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/memory.h"
#include "core/random.h"
#include "core/sound.h"
#include "data/ability_table.h"
#include "data/course_table.h"
#include "data/equip_ability_table.h"
#include "data/item_table.h"
#include "data/item_weights.h"
#include "data/rare_names.h"
#include "data/run_knowledge.h"
#include "data/trap_table.h"
#include "data/unique_item_table.h"
#include "dungeon/conditions.h"
#include "dungeon/floor_map.h"
#include "dungeon/run_values.h"
#include "dungeon/shop.h"
#include "dungeon/units.h"
#include "files/rules.h"
#include "files/settings.h"
#include "screen/fx.h"
#include "screen/mes_log.h"

PtrList* floor_objects = nullptr;
PtrList* inventory = nullptr;

namespace {

constexpr int ITEM_PICTURE_FIRST = 320;
constexpr int ITEM_ORB_STAFF = 178;
constexpr int ITEM_ORB_PLUS = 179;
constexpr int ITEM_ORB_COUNT = 180;
constexpr int ITEM_ORB_SCROLL = 181;
constexpr int ITEM_ORB_RARE = 182;

ItemData* data_of(FloorObject* object) { return object->item; }

bool is_equipment_category(int category) {
  return category == CAT_RING || category == CAT_WEAPON || category == CAT_SHIELD;
}

int first_free_slot(const ItemData* d) {
  for (int i = 0; i < ITEM_SLOTS; i++)
    if (d->slots[i].id == ABIL_NONE) return i;
  return ITEM_SLOTS;
}

bool slot_holds(const ItemData* d, int id) {
  for (const ItemSlot& slot : d->slots)
    if (slot.id == id) return true;
  return false;
}

// An ability of the equipment kind drawn by weight, distinct from those already in a slot.
int draw_equipment_ability(const ItemData* d, int kind) {
  const EquipAbilityEntry* entries = equip_ability_table[kind - EQUIP_KIND_FIRST];
  int sum = 0;
  for (int id = 0; id < EQUIP_ABILITY_IDS; id++) sum += entries[id].weight;
  for (;;) {
    int r = random_between(1, sum);
    int running = 0;
    int id = 0;
    for (; id < EQUIP_ABILITY_IDS; id++) {
      running += entries[id].weight;
      if (running >= r) break;
    }
    if (!slot_holds(d, id)) return id;
  }
}

void fill_ability_slot(ItemData* d, int slot, int kind) {
  int id = draw_equipment_ability(d, kind);
  int pick = random_between(0, 9);
  d->slots[slot].id = id;
  d->slots[slot].value = equip_ability_table[kind - EQUIP_KIND_FIRST][id].values[pick];
}

// Appends whole Shift-JIS characters of `text` while they fit, so that a long name is cut
// between characters, never inside one.
void name_append(char* name, size_t size, const char* text) {
  size_t used = std::strlen(name);
  for (size_t i = 0; text[i];) {
    uint8_t lead = (uint8_t)text[i];
    size_t width = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) && text[i + 1] ? 2 : 1;
    if (used + width >= size) break;
    for (size_t k = 0; k < width; k++) name[used++] = text[i++];
  }
  name[used] = 0;
}

void set_name(ItemData* d, std::initializer_list<const char*> parts) {
  d->name[0] = 0;
  for (const char* part : parts) name_append(d->name, sizeof d->name, part);
}

// "☆" + kind name + "『" + epithet + "』", the epithet drawn from the word lists.
void name_rare(ItemData* d) {
  int form = random_between(0, 1);
  if (form == 0) {
    int e = random_between(0, RARE_EPITHET_COUNT - 1);
    set_name(d, {"☆", d->kind_row->kind_name, "『", rare_epithets[e], "』"});
  } else {
    int a = random_between(0, RARE_ADJECTIVE_COUNT - 1);
    int n = random_between(0, RARE_NOUN_COUNT - 1);
    set_name(d, {"☆", d->kind_row->kind_name, "『", rare_adjectives[a], rare_nouns[n], "』"});
  }
}

void roll_item_properties(FloorObject* object) {
  ItemData* d = data_of(object);
  const int kind = d->kind_row->id;
  const int category = d->kind_row->category;
  if (category == CAT_WEAPON || category == CAT_SHIELD) {
    int plus;
    if (course == 4) {
      plus = random_between(-3, 6);
    } else if (course == 5) {
      plus = random_between(-10, 20);
    } else {
      int zero = random_between(0, 2);
      plus = zero == 0 ? 0 : random_between(-2, 4);
    }
    d->count = plus;
  }
  if (d->rarity == 0) {
    int rare_limit = course == 4 ? 15 : 10;
    int r = random_between(0, 99);
    if (r < rare_limit) {
      d->rarity = 1;
    } else {
      int u = random_between(0, 99);
      if (u < 2) d->rarity = 2;
    }
    if ((course == 6 || course == 7) && d->rarity == 1) d->rarity = 0;
  }
  if (category == CAT_RING)
    object->picture = 327;
  else if (category == CAT_SHIELD)
    object->picture = 404;
  else if (kind <= 121)
    object->picture = 401;
  else if (kind <= 126)
    object->picture = 402;
  else
    object->picture = 403;

  if (d->rarity == 2) {
    int first = -1, last = -1;
    for (int i = 0; i < UNIQUE_ITEM_SLOTS; i++) {
      if (unique_item_table[i].base_kind == kind) {
        if (first == -1) first = i;
        last = i;
      } else if (first != -1) {
        break;
      }
    }
    if (first != -1) {
      int index = random_between(first, last);
      const UniqueItemRow& row = unique_item_table[index];
      d->unique_index = index;
      for (int i = 0; i < ITEM_SLOTS; i++) {
        d->slots[i].id = row.pairs[i].id;
        d->slots[i].value = row.pairs[i].value;
      }
      set_name(d, {"★", row.name});
    }
  } else {
    int n = 1;
    if (d->rarity == 1) n = random_between(2, 3);
    for (int i = 0; i < n; i++) fill_ability_slot(d, i, kind);
    if (d->rarity == 0)
      set_name(d, {ability_table[d->slots[0].id].prefix, d->kind_row->kind_name});
    else
      name_rare(d);
  }
  item_equipment_values(object);
}

void carry_flags(ItemData* a, const ItemData* b) {
  if (b->identified) a->identified = 1;
  if (b->cursed) a->cursed = 1;
}

// Copies b's abilities (its first up to its first free slot) into a from a's first free slot
// while the slot index stays below the merge limit.
void copy_slots(ItemData* a, const ItemData* b) {
  int to = first_free_slot(a);
  int end = first_free_slot(b);
  for (int from = 0; from < end && to < ITEM_MERGE_SLOT_LIMIT; from++, to++) a->slots[to] = b->slots[from];
}

// Adds one ability pair of b's kind to a's first free slot; false when a is full.
bool merge_pair(FloorObject* into, const ItemData* b, int pair, int tripled_unique) {
  ItemData* a = data_of(into);
  int n = first_free_slot(a);
  if (n >= ITEM_MERGE_SLOT_LIMIT) return false;
  const AbilityPair& p = b->kind_row->pairs[pair];
  int factor = (a->rarity == 2 && a->unique_index == tripled_unique) ? 3 : 1;
  a->slots[n].id = p.id;
  a->slots[n].value = p.value * factor;
  a->identified = 1;
  if (b->cursed) a->cursed = 1;
  item_equipment_values(into);
  return true;
}

bool merge_rare(FloorObject* into, const ItemData* b) {
  ItemData* a = data_of(into);
  int n = first_free_slot(a);
  if (n >= ITEM_MERGE_SLOT_LIMIT) return false;
  int unused = random_between(1, 3);
  (void)unused;
  int k = 5 - n < 4 ? 5 - n : 4;
  for (int i = 0; i < k; i++) fill_ability_slot(a, n + i, a->kind_row->id);
  name_rare(a);
  a->rarity = 1;
  if (b->cursed) a->cursed = 1;
  return true;
}

// The kind's text and colour as the player knows the kind.
const char* kind_text(const ItemRow* row) {
  const ItemKnowledge& known = kind_knowledge(row);
  if (known.kind_identified) return row->kind_name;
  if (known.kind_named) return known.player_name;
  return known.unidentified_name;
}

const char* kind_colour(const ItemRow* row) {
  const ItemKnowledge& known = kind_knowledge(row);
  if (known.kind_identified) return row->category == CAT_STAFF ? "@3" : "@6";
  if (known.kind_named) return "@2";
  return "@1";
}

// Appends printf output to the name buffer.
template <typename... Args>
void append(char* buffer, size_t size, const char* format, Args... args) {
  size_t used = std::strlen(buffer);
  if (used + 1 >= size) return;
  std::snprintf(buffer + used, size - used, format, args...);
}

bool in_room(const FloorObject* object) { return room_at(object->x, object->y) != -1; }

// Drops the object and reports whether it still exists.
bool drop_kept(FloorObject* object, int x, int y) {
  item_drop(object, x, y, false);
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

FloorObject* item_create(int k) {
  FloorObject* object = floor_object_new(OBJECT_ITEM);
  ItemData* d = data_of(object);
  if (k >= ITEM_UNIQUE) {
    d->rarity = 2;
    k -= ITEM_UNIQUE;
  } else if (k >= ITEM_RARE) {
    d->rarity = 1;
    k -= ITEM_RARE;
  }
  d->kind_row = &item_table[k];
  int curse = random_between(0, 11);
  if (curse == 0 && k != ITEM_KIND_SCROLL_UNCURSE) d->cursed = 1;
  for (ItemSlot& slot : d->slots) slot.id = ABIL_NONE;
  switch (d->kind_row->category) {
    case CAT_STAFF: {
      int uses = random_between(3, 6);
      d->initial_count = uses;
      d->count = uses;
      object->picture = 323;
      break;
    }
    case CAT_RING:
    case CAT_WEAPON:
    case CAT_SHIELD: {
      int extra_curse = random_between(0, 20);
      if (extra_curse == 0) d->cursed = 1;
      roll_item_properties(object);
      break;
    }
    case CAT_MAGIC_STONE:
      d->identified = 1;
      object->picture = 326;
      break;
    case CAT_GRASS: object->picture = 324; break;
    case CAT_SCROLL: object->picture = 321; break;
    case CAT_ARROW: {
      int count = random_between(3, 6);
      d->count = count;
      d->cursed = 0;
      d->identified = 1;
      object->picture = 322;
      break;
    }
    case CAT_MEAT:
      d->count = 50;
      d->cursed = 0;
      d->identified = 1;
      object->picture = 328;
      break;
    case CAT_MANA:
      d->identified = 1;
      object->picture = 329;
      break;
    case CAT_BREAD:
      d->identified = 1;
      object->picture = 325;
      break;
    case CAT_COIN: {
      int gold = random_between(0, 1000);
      d->count = gold + 500;
      d->cursed = 0;
      d->identified = 1;
      object->picture = 320;
      break;
    }
    case CAT_ORB:
      d->cursed = 0;
      d->identified = 1;
      object->picture = 330;
      break;
    default:
      d->cursed = 0;
      d->identified = 1;
      switch (k) {
        case 211: object->picture = 331; break;
        case 212: object->picture = 332; break;
        case 213: object->picture = 333; break;
        case 214: object->picture = 392; break;
        case 215: object->picture = 407; break;
        default: object->picture = 0; break;
      }
      break;
  }
  return object;
}

FloorObject* trap_create(int row) {
  FloorObject* object = floor_object_new(OBJECT_TRAP);
  object->trap = &trap_table[row];
  object->picture = trap_table[row].picture;
  return object;
}

void item_equipment_values(FloorObject* object) {
  if (object->class_ != OBJECT_ITEM) return;
  ItemData* d = data_of(object);
  const int category = d->kind_row->category;
  if (category == CAT_RING) {
    d->main_value = 0.0;
    d->sub_value = 0.0;
    return;
  }
  if (category != CAT_WEAPON && category != CAT_SHIELD) return;
  static const int32_t no_abilities[ABILITY_SLOTS] = {};
  const int32_t* ab = player_unit ? player_unit->abilities : no_abilities;
  const PlayerData* p = player_unit ? player_unit->player : nullptr;
  const int kind = d->kind_row->id;
  double main = d->kind_row->base_main;
  double sub = d->kind_row->base_sub;
  if (category == CAT_WEAPON) {
    main += ab[ABIL_WEAPON_MASTERY];
    sub += ab[ABIL_WEAPON_MASTERY];
    int mastery = kind <= 121 ? ABIL_BLUNT_MASTERY : kind <= 126 ? ABIL_SWORD_MASTERY : ABIL_AXE_MASTERY;
    main += ab[mastery];
    sub += ab[mastery];
  } else {
    main += ab[ABIL_SHIELD_MASTERY];
    sub += ab[ABIL_SHIELD_MASTERY];
  }
  main += (main + 5) * d->count * 0.03333333333333333;
  main += item_ability_value(object, ABIL_WEAPON_ATTACK_UP);
  main += item_ability_value(object, ABIL_SHIELD_DEFENCE_UP);
  sub += item_ability_value(object, ABIL_WEAPON_HIT_UP);
  sub += item_ability_value(object, ABIL_SHIELD_EVASION_UP);
  const int str = p ? p->str : 0, mag = p ? p->mag : 0, dex = p ? p->dex : 0;
  const int stat_of[6] = {str, mag, dex, str, mag, dex};
  for (int i = 0; i < 6; i++) main += 0.01 * item_ability_value(object, ABIL_STRENGTH_SHARPENED + i) * stat_of[i];
  d->main_value = main;
  d->sub_value = sub;
}

void items_refresh_values() {
  PtrList* lists[2] = {floor_objects, inventory};
  for (PtrList* list : lists) {
    if (!list) continue;
    for (int i = 0; i < list->count; i++) {
      FloorObject* object = static_cast<FloorObject*>(list->items[i]);
      if (object->class_ == OBJECT_ITEM && is_equipment_category(item_category(object)))
        item_equipment_values(object);
    }
  }
}

int item_ability_value(const FloorObject* object, int id) {
  if (object->class_ != OBJECT_ITEM) return 0;
  int sum = 0;
  for (const ItemSlot& slot : object->item->slots) {
    if (slot.id != id) continue;
    if (rules_version < 2) return slot.value;
    sum += slot.value;
  }
  return sum;
}

int item_random_kind() {
  const int32_t* weights = item_kind_weights[course];
  int sum = 0;
  for (int k = 0; k < ITEM_KIND_COUNT; k++) sum += weights[k];
  int r = random_between(1, sum);
  int running = 0;
  for (int k = 0; k < ITEM_KIND_COUNT; k++) {
    running += weights[k];
    if (running >= r) return k;
  }
  return ITEM_KIND_COUNT - 1;
}

void item_place_random(FloorObject* object) {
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
    return t >= TERRAIN_WATER && t <= TERRAIN_CORRIDOR;
  };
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
  if (course == 4 || course == 5) n = n * 3 / 2;
  for (int i = 0; i < n; i++) {
    int kind = item_random_kind();
    if (floor_number <= 5) {
      int equipment = random_between(0, 20);
      if (equipment == 0) {
        int d = random_between(0, 2);
        if (d == 0)
          kind = random_between(120, 131);
        else if (d == 1)
          kind = random_between(132, 139);
        else
          kind = 140;
      }
    }
    FloorObject* item = item_create(kind);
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

int trap_random_row() {
  int weight_sum = 0;
  for (const TrapRow& trap : trap_table) weight_sum += trap.weight;
  int r = random_between(1, weight_sum);
  int running = 0;
  int which = 0;
  for (; which < TRAP_COUNT - 1; which++) {
    running += trap_table[which].weight;
    if (running >= r) break;
  }
  return which;
}

void room_scatter_items(const Room& room, int max_tries) {
  int count = random_between(5, 7);
  for (int j = 0; j < count; j++) {
    int kind = item_random_kind();
    FloorObject* item = item_create(kind);
    for (int tries = 0; max_tries < 0 || tries < max_tries; tries++) {
      plist_remove(floor_objects, item);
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
  if (search_holds++ == 0)
    for (bool& made : held_made) made = false;
}

FloorObjectSearchHold::~FloorObjectSearchHold() { search_holds--; }

FloorObject* nearest_floor_object(const Unit* unit, int mode) {
  if (!floor_objects) return nullptr;
  auto wanted = [mode](const FloorObject* object) {
    if (object->class_ != OBJECT_ITEM || object->item->shop_owned) return false;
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

const char* item_name(const FloorObject* object) {
  static char buffer[1024];
  buffer[0] = 0;
  if (object->class_ == OBJECT_TRAP) {
    std::snprintf(buffer, sizeof buffer, "%s", object->trap->name);
    return buffer;
  }
  const ItemData* d = object->item;
  const ItemRow* row = d->kind_row;
  const int category = row->category;
  buffer[0] = '#';
  buffer[1] = (char)(0x80 | ((object->picture - ITEM_PICTURE_FIRST) & 0x7F));
  buffer[2] = 0;
  if (d->equipped) append(buffer, sizeof buffer, "%s%d", "$", 0);
  if (d->cursed && (!is_equipment_category(category) || d->identified)) append(buffer, sizeof buffer, "%s%d", "$", 1);
  if (d->smell) append(buffer, sizeof buffer, "%s%d", "$", 3);
  if (d->shop_owned) append(buffer, sizeof buffer, "@4[%dＧ]", item_price(object));
  switch (category) {
    case CAT_STAFF:
      if (d->identified) {
        append(buffer, sizeof buffer, "@6(%d)%s", d->count, row->kind_name);
      } else {
        append(buffer, sizeof buffer, "%s", kind_colour(row));
        if (d->count > d->initial_count) append(buffer, sizeof buffer, "(+%d)", d->count - d->initial_count);
        if (d->count < d->initial_count) append(buffer, sizeof buffer, "(-%d)", d->initial_count - d->count);
        append(buffer, sizeof buffer, "%s", kind_text(row));
      }
      break;
    case CAT_RING:
      append(buffer, sizeof buffer, "%s", d->identified ? "@6" : "@3");
      append(buffer, sizeof buffer, "%s", d->identified ? d->name : row->kind_name);
      break;
    case CAT_WEAPON:
    case CAT_SHIELD:
      if (d->identified) {
        append(buffer, sizeof buffer, "%s", "@6");
        if (d->count > 0) append(buffer, sizeof buffer, "(+%d)", d->count);
        if (d->count < 0) append(buffer, sizeof buffer, "(%d)", d->count);
        append(buffer, sizeof buffer, "%s", d->name);
      } else {
        append(buffer, sizeof buffer, "@3%s", row->kind_name);
      }
      break;
    case CAT_SCROLL:
      append(buffer, sizeof buffer, "%s", kind_colour(row));
      if (d->count > 0) append(buffer, sizeof buffer, "(%d)", d->count);
      append(buffer, sizeof buffer, "%s", kind_text(row));
      break;
    case CAT_ARROW:
    case CAT_COIN:
      append(buffer, sizeof buffer, "@6(%d)%s", d->count, row->kind_name);
      break;
    case CAT_MANA:
    case CAT_BREAD:
      append(buffer, sizeof buffer, "%s", "@6");
      if (d->count > 0) append(buffer, sizeof buffer, "(%d)", d->count);
      append(buffer, sizeof buffer, "%s", row->kind_name);
      break;
    default:
      append(buffer, sizeof buffer, "%s%s", d->identified ? "@6" : kind_colour(row), kind_text(row));
      break;
  }
  append(buffer, sizeof buffer, "%s", "@7");
  return buffer;
}

void item_clamp_count(FloorObject* object) {
  if (object->class_ != OBJECT_ITEM) return;
  int32_t& count = object->item->count;
  switch (item_category(object)) {
    case CAT_RING:
    case CAT_WEAPON:
    case CAT_SHIELD:
      if (count < -99) count = -99;
      if (count > 99) count = 99;
      break;
    case CAT_STAFF:
    case CAT_SCROLL:
    case CAT_MANA:
    case CAT_BREAD:
      if (count < 0) count = 0;
      if (count > 99) count = 99;
      break;
    default:
      break;
  }
}

void item_strengthen(FloorObject* object) {
  char name[1024];
  std::snprintf(name, sizeof name, "%s", item_name(object));
  char line[1200];
  int category = item_category(object);
  if (category == CAT_WEAPON || category == CAT_SHIELD) {
    object->item->count += 2;
    item_clamp_count(object);
    player_equip_abilities();
    std::snprintf(line, sizeof line, "%s%s", name,
                  category == CAT_WEAPON ? "の攻撃力が＋２された。" : "の防御力が＋２された。");
    mes_add(line);
  } else if (category == CAT_STAFF) {
    object->item->count += 5;
    item_clamp_count(object);
    std::snprintf(line, sizeof line, "%s%s", name, "の使用回数が＋５された。");
    mes_add(line);
  } else {
    mes_add("しかし何も起こらなかった。");
  }
}

void item_curse(FloorObject* object, bool announce) {
  if (object->class_ != OBJECT_ITEM) return;
  if ((player_unit && player_unit->abilities[ABIL_CURSE_IMMUNE] != 0) || item_kind(object) == ITEM_KIND_SCROLL_UNCURSE)
    return;
  char line[1200];
  if (object->item->cursed) {
    std::snprintf(line, sizeof line, "%s%s", item_name(object), "はすでに呪われている。");
  } else {
    std::snprintf(line, sizeof line, "%s%s", item_name(object), "は呪われてしまった。");
    object->item->cursed = 1;
  }
  player_equip_abilities();
  if (announce) mes_add(line);
}

void item_announce_identify(FloorObject* object) {
  if (object->class_ != OBJECT_ITEM) return;
  ItemData* d = object->item;
  const ItemRow* row = d->kind_row;
  if (!kind_knowledge(row).kind_identified) {
    char before[1100];
    std::snprintf(before, sizeof before, "%sは", item_name(object));
    kind_knowledge(row).kind_identified = 1;
    d->identified = 1;
    char line[2200];
    std::snprintf(line, sizeof line, "%s%sだった。", before, item_name(object));
    mes_add(line);
  }
  d->identified = 1;
  if (replay_state == REPLAY_RECORDING) {
    item_seen[row->id] = 1;
    if (d->rarity == 2) artifact_seen[d->unique_index] = 1;
  }
}

void item_record_seen() {
  if (replay_state != REPLAY_RECORDING) return;
  if (inventory) {
    for (int i = 0; i < inventory->count; i++) {
      const FloorObject* object = static_cast<const FloorObject*>(inventory->items[i]);
      if (object->class_ != OBJECT_ITEM || !kind_knowledge(object->item->kind_row).kind_identified) continue;
      item_seen[object->item->kind_row->id] = 1;
      if (object->item->rarity == 2 && object->item->identified) artifact_seen[object->item->unique_index] = 1;
    }
  }
  if (player_unit) {
    for (const FloorObject* stack : player_unit->player->arrow_stacks)
      if (stack && stack->item->count != 0) item_seen[stack->item->kind_row->id] = 1;
  }
}

bool item_merge(FloorObject* into, FloorObject* from) {
  if (into->class_ != OBJECT_ITEM || from->class_ != OBJECT_ITEM) return false;
  ItemData* a = into->item;
  const ItemData* b = from->item;
  const int ca = a->kind_row->category;
  const int cb = b->kind_row->category;
  const int kb = b->kind_row->id;
  const bool free_merging = course == 6 || course == 7;
  if (ca == CAT_STAFF && kb == a->kind_row->id) {
    if (b->identified) a->identified = 1;
    a->count += b->count;
    item_clamp_count(into);
    return true;
  }
  if ((ca == CAT_WEAPON || ca == CAT_SHIELD) && cb == ca) {
    carry_flags(a, b);
    if (free_merging) copy_slots(a, b);
    a->count += b->count;
    item_clamp_count(into);
    item_equipment_values(into);
    return true;
  }
  if (ca == CAT_RING && cb == CAT_RING) {
    if (!free_merging) return false;
    carry_flags(a, b);
    if (first_free_slot(a) >= ITEM_MERGE_SLOT_LIMIT) return false;
    copy_slots(a, b);
    return true;
  }
  const AbilityPair* pairs = b->kind_row->pairs;
  if (ca == CAT_WEAPON && pairs[0].id != ABIL_NONE) return merge_pair(into, b, 0, UNIQUE_NAMELESS_SWORD);
  if (ca == CAT_SHIELD && pairs[1].id != ABIL_NONE) return merge_pair(into, b, 1, UNIQUE_NAMELESS_SHIELD);
  if (ca == CAT_RING && pairs[2].id != ABIL_NONE) return merge_pair(into, b, 2, -1);
  if ((ca == CAT_WEAPON || ca == CAT_SHIELD) && kb == ITEM_ORB_PLUS) {
    a->count += 6;
    item_clamp_count(into);
    if (b->cursed) a->cursed = 1;
    item_equipment_values(into);
    return true;
  }
  if (is_equipment_category(ca) && a->rarity == 0 && kb == ITEM_ORB_RARE) return merge_rare(into, b);
  int added = 0;
  if (ca == CAT_STAFF && kb == ITEM_ORB_STAFF) added = 10;
  if ((ca == CAT_MANA || ca == CAT_BREAD) && kb == ITEM_ORB_COUNT) added = 4;
  if (ca == CAT_SCROLL && kb == ITEM_ORB_SCROLL) added = 2;
  if (added == 0) return false;
  a->count += added;
  if (b->cursed) a->cursed = 1;
  item_clamp_count(into);
  return true;
}

void monster_take_item(Unit* monster, FloorObject* item) {
  play_sound_effect(11);
  monster->monster->items_received += 1;
  monster_wake(monster);
  PtrList* bag = monster->monster->bag;
  if (bag->count > 0 && item_merge(static_cast<FloorObject*>(bag->items[bag->count - 1]), item)) {
    floor_object_free(item);
    fx_shrink_rings(monster->x, monster->y);
    play_sound_effect(22);
    return;
  }
  plist_append(bag, item);
}

void collect_arrows() {
  if (!inventory) return;
  for (int i = inventory->count - 1; i >= 0; i--) {
    FloorObject* object = static_cast<FloorObject*>(inventory->items[i]);
    if (object->class_ != OBJECT_ITEM) continue;
    if (item_category(object) == CAT_ARROW && object->item->shop_owned && player_unit) {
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
