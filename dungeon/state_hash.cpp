#include "dungeon/state_hash.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// XXH3 at the widest vector instructions the processor offers, chosen at run time: the same
// values on every processor.
#if defined(__x86_64__) || defined(__i386__)
#include <xxh_x86dispatch.h>
#endif
#include <xxhash.h>

#include "core/random.h"
#include "data/course_table.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "data/run_knowledge.h"
#include "data/trap_table.h"
#include "dungeon/conditions.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/run_values.h"
#include "dungeon/shop.h"
#include "dungeon/units.h"
#include "files/rules.h"

void (*run_trace_hook)(int event) = nullptr;
bool hash_unit_targets = true;

namespace {

// XXH3 over one byte stream; everything but the largest blocks is gathered in a buffer first,
// records copied straight into it, so that a hash takes a few dozen calls into XXH3 and hashing
// every turn of a soak stays cheap. The result depends only on the stream, not on how it was cut
// into calls.
struct Hasher {
  static constexpr size_t CAPACITY = 16384;
  static constexpr size_t DIRECT = 4096;  // blocks this large go straight to XXH3
  XXH3_state_t* state = XXH3_createState();
  size_t used = 0;
  uint8_t buffer[CAPACITY];

  Hasher() { XXH3_64bits_reset(state); }
  ~Hasher() { XXH3_freeState(state); }
  Hasher(const Hasher&) = delete;
  Hasher& operator=(const Hasher&) = delete;

  void flush() {
    XXH3_64bits_update(state, buffer, used);
    used = 0;
  }

  // The next `size` bytes of the stream (at most DIRECT), to be written in place.
  uint8_t* reserve(size_t size) {
    if (CAPACITY - used < size) flush();
    uint8_t* at = buffer + used;
    used += size;
    return at;
  }

  void bytes(const void* data, size_t size) {
    if (size >= DIRECT) {
      flush();
      XXH3_64bits_update(state, data, size);
      return;
    }
    std::memcpy(reserve(size), data, size);
  }

  void i32(int32_t v) { bytes(&v, 4); }

  // Names are short: counted here rather than by a library call for each.
  static size_t length(const char* s, size_t capacity) {
    size_t n = 0;
    while (n < capacity && s[n] != 0) n++;
    return n;
  }

  // A name kept in an array: its length, then its bytes up to the terminator. The whole array
  // is copied (one copy of a fixed size) and only the name's bytes are kept in the stream.
  template <size_t N>
  void text(const char (&s)[N]) {
    static_assert(4 + N <= DIRECT);
    const int32_t n = static_cast<int32_t>(length(s, N));
    uint8_t* at = reserve(4 + N);
    std::memcpy(at, &n, 4);
    std::memcpy(at + 4, s, N);
    used -= N - static_cast<size_t>(n);
  }

  uint64_t finish() {
    flush();
    return XXH3_64bits_digest(state);
  }
};

// Counts a field of a record copied into the stream as zeros.
void clear(uint8_t* copy, size_t offset, size_t size) { std::memset(copy + offset, 0, size); }

// Where every unit of the floor's lists stands, sorted by address, so that each reference is a
// binary search instead of a scan of the lists. Built once per hash or check.
struct UnitRefs {
  struct Entry {
    const Unit* unit;
    int ref;
  };
  std::vector<Entry> sorted;

  void add(const PtrList* list, int base) {
    for (int i = 0; list && i < list->count; i++) sorted.push_back({static_cast<const Unit*>(list->items[i]), base + i});
  }
  void build() {
    sorted.clear();
    add(unit_list, 0);
    add(fire_pillars, 10000);
    add(blast_bombs, 20000);
    // A unit listed twice keeps its first place in the first list that holds it: its lowest
    // number sorts first. (A plain sort on both keys takes no temporary buffer from the heap, as
    // a stable sort does on every call.)
    std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
      if (a.unit != b.unit) return std::less<const Unit*>()(a.unit, b.unit);
      return a.ref < b.ref;
    });
  }
  // A unit anywhere on the floor as one number: its place in unit_list, fire_pillars (+10000) or
  // blast_bombs (+20000); -1 for none, -2 for a unit that is in none of the lists.
  int ref(const Unit* unit) const {
    if (!unit) return -1;
    auto at = std::lower_bound(sorted.begin(), sorted.end(), unit, [](const Entry& e, const Unit* u) {
      return std::less<const Unit*>()(e.unit, u);
    });
    return at != sorted.end() && at->unit == unit ? at->ref : -2;
  }
  bool in_unit_list(const Unit* unit) const {
    int r = ref(unit);
    return r >= 0 && r < 10000;
  }
};

UnitRefs refs;

// What a trace point reads for both the hash and the checks, gathered in one pass each: the
// terrain of every cell as plain numbers in cell order and the cells of unit_grid that hold a
// unit, in cell order.
alignas(8) int32_t terrain[MAP_W * MAP_H];
std::vector<int> entered_cells;
// Terrain numbers t as t | (t + 2), or-ed together: within the lowest three bits when every
// number is a terrain, 0..5 (6 and 7 carry into the fourth bit, negative and larger numbers have
// higher bits of their own). Gathered two at a time, a carry from the lower number into the upper
// only comes from a lower number that is out of range anyway.
uint64_t terrain_bits;

void gather_state() {
  refs.build();
  // Two cells go out in one 64-bit store: the compiler's own vectors for this gather of every
  // third word stall on store forwarding and take several times as long.
  static_assert(MAP_W * MAP_H % 2 == 0);
  uint64_t bits = 0;
  for (int c = 0; c < MAP_W * MAP_H; c += 2) {
    const uint64_t pair = static_cast<uint32_t>(floor_map[c].terrain) |
                          static_cast<uint64_t>(static_cast<uint32_t>(floor_map[c + 1].terrain)) << 32;
    std::memcpy(terrain + c, &pair, 8);
    bits |= pair | (pair + 0x0000000200000002u);
  }
  terrain_bits = bits;
  // Eight empty cells at a time are passed over with one test, as most of the floor is empty.
  entered_cells.clear();
  static_assert(MAP_W * MAP_H % 8 == 0);
  for (int c = 0; c < MAP_W * MAP_H; c += 8) {
    uintptr_t any = 0;
    for (int k = 0; k < 8; k++) any |= reinterpret_cast<uintptr_t>(unit_grid[c + k]);
    if (any == 0) continue;
    for (int k = 0; k < 8; k++)
      if (unit_grid[c + k]) entered_cells.push_back(c + k);
  }
}

void hash_object(Hasher& h, const FloorObject* object) {
  if (!object) {
    h.i32(-1);
    return;
  }
  uint8_t* copy = h.reserve(FLOOR_OBJECT_STORED_SIZE);
  std::memcpy(copy, object, FLOOR_OBJECT_STORED_SIZE);
  clear(copy, offsetof(FloorObject, data_slot), sizeof(FloorObject::data_slot));
  clear(copy, offsetof(FloorObject, anim_frame), sizeof(FloorObject::anim_frame));
  clear(copy, offsetof(FloorObject, anim_time), sizeof(FloorObject::anim_time));
  if (object->class_ == OBJECT_TRAP) {
    h.i32(object->trap ? object->trap->id : -1);
    return;
  }
  if (!object->item) {
    h.i32(-1);
    return;
  }
  uint8_t* item = h.reserve(ITEM_DATA_STORED_SIZE);
  std::memcpy(item, object->item, ITEM_DATA_STORED_SIZE);
  clear(item, offsetof(ItemData, kind_slot), sizeof(ItemData::kind_slot));
  static_assert(offsetof(ItemData, name) + sizeof(ItemData::name) <= ITEM_DATA_STORED_SIZE);
  const size_t n = Hasher::length(object->item->name, sizeof object->item->name);
  std::memset(item + offsetof(ItemData, name) + n, 0, sizeof object->item->name - n);
  h.i32(object->item->kind_row ? object->item->kind_row->id : -1);
}

void hash_objects(Hasher& h, const PtrList* list) {
  int n = list ? list->count : -1;
  h.i32(n);
  for (int i = 0; i < n; i++) hash_object(h, static_cast<const FloorObject*>(list->items[i]));
}

void hash_unit(Hasher& h, const Unit* unit) {
  uint8_t* copy = h.reserve(UNIT_STORED_SIZE);
  std::memcpy(copy, unit, UNIT_STORED_SIZE);
  clear(copy, offsetof(Unit, data_slot), sizeof(Unit::data_slot));
  clear(copy, offsetof(Unit, anim_frame_index), sizeof(Unit::anim_frame_index));
  clear(copy, offsetof(Unit, anim_time), sizeof(Unit::anim_time));
  clear(copy, offsetof(Unit, target_slot), sizeof(Unit::target_slot));
  h.i32(hash_unit_targets ? refs.ref(unit->target) : -1);
  if (unit->kind == UNIT_MONSTER && unit->monster) {
    uint8_t* m = h.reserve(MONSTER_DATA_STORED_SIZE);
    std::memcpy(m, unit->monster, MONSTER_DATA_STORED_SIZE);
    clear(m, offsetof(MonsterData, row_slot), sizeof(MonsterData::row_slot));
    clear(m, offsetof(MonsterData, bag_slot), sizeof(MonsterData::bag_slot));
    h.i32(unit->monster->row ? unit->monster->row->id : -1);
    hash_objects(h, unit->monster->bag);
  }
  if (unit->kind == UNIT_PLAYER && unit->player) {
    const PlayerData* p = unit->player;
    // The stored record, hashed in place (46 KB), with these ranges counted as zeros:
    // - the pointer slots;
    // - the skill shortcuts: they are set from the skill list only while recording and a replay
    //   reads the chosen skill from the log instead, so they are input state;
    // - the dash's stop flag: every message sets it and a dash clears it before it reads it, so
    //   it never changes what happens.
    struct Range {
      size_t at, size;
    };
    static_assert(offsetof(PlayerData, defeated_slot) < offsetof(PlayerData, arrow_stack_slots) &&
                  offsetof(PlayerData, arrow_stack_slots) < offsetof(PlayerData, dash_stop) &&
                  offsetof(PlayerData, dash_stop) < offsetof(PlayerData, shortcuts));
    const Range masked[] = {
        {offsetof(PlayerData, defeated_slot), sizeof p->defeated_slot},
        {offsetof(PlayerData, arrow_stack_slots), sizeof p->arrow_stack_slots},
        {offsetof(PlayerData, dash_stop), sizeof p->dash_stop},
        {offsetof(PlayerData, shortcuts), sizeof p->shortcuts},
    };
    static const uint8_t zeros[sizeof p->arrow_stack_slots] = {};
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(p);
    size_t from = 0;
    for (const Range& r : masked) {
      h.bytes(bytes + from, r.at - from);
      h.bytes(zeros, r.size);
      from = r.at + r.size;
    }
    h.bytes(bytes + from, PLAYER_DATA_STORED_SIZE - from);
    int defeated = p->defeated ? p->defeated->count : -1;
    h.i32(defeated);
    for (int i = 0; i < defeated; i++) h.i32(refs.ref(static_cast<const Unit*>(p->defeated->items[i])));
    for (const FloorObject* stack : p->arrow_stacks) hash_object(h, stack);
  }
}

void hash_units(Hasher& h, const PtrList* list) {
  int n = list ? list->count : -1;
  h.i32(n);
  for (int i = 0; i < n; i++) hash_unit(h, static_cast<const Unit*>(list->items[i]));
}

void hash_run(Hasher& h) {
  for (int32_t v : {floor_number, last_floor, course, job, second_job, static_cast<int32_t>(rules_version),
                    bosses_defeated})
    h.i32(v);
  h.i32(course >= 0 && course < COURSE_COUNT ? final_boss_count : -1);
  h.bytes(&shop_state, sizeof shop_state);
  int index = 0;
  const uint32_t* words = random_state_words(&index);
  h.i32(index);
  h.bytes(words, 624 * sizeof(uint32_t));
}

void hash_map(Hasher& h) {
  h.bytes(terrain, sizeof terrain);
  // A room that is not on this floor keeps whatever an earlier floor left in it; only its kind
  // counts.
  for (const Room& room : rooms) {
    h.i32(room.kind);
    if (room.kind == ROOM_NONE) continue;
    for (int32_t v : {room.kind, room.x1, room.y1, room.x2, room.y2, room.den, room.colour}) h.i32(v);
    h.text(room.name);
  }
  h.bytes(map_seen, sizeof map_seen);
  // The grid as references: a change of who stands where shows even when the lists agree.
  for (int c : entered_cells) {
    h.i32(c);
    h.i32(refs.ref(unit_grid[c]));
  }
}

void hash_knowledge(Hasher& h) {
  for (const ItemKnowledge& row : item_knowledge) {
    h.i32(row.kind_identified);
    h.i32(row.kind_named);
    h.text(row.unidentified_name);
    h.text(row.player_name);
  }
  for (const MonsterRunFlags& row : monster_run_flags) {
    h.i32(row.defeated);
    h.i32(row.skill_sealed);
    h.i32(row.ability_sealed);
  }
  // The price-name counters stay out: they only number the price names typed while recording,
  // a replay reads those names from the log without counting, and the next floor's snapshot
  // brings the counters back.
}

bool stat_in_range(int32_t v) { return v >= 0 && v <= 999; }

// The first fault of one unit's numbers, or null.
const char* unit_fault(const Unit* unit) {
  if (unit->hp > unit->max_hp) return "hp above its maximum";
  if (unit->mp > unit->max_mp) return "mp above its maximum";
  if (unit->mp < -MP_DEBT_MAX) return "mp below what a move can take it to";
  for (int32_t v : {unit->max_hp, unit->max_mp, unit->attack, unit->magic_attack, unit->ranged_attack,
                    unit->hit, unit->evasion, unit->defence, unit->magic_defence, unit->ranged_defence})
    if (!stat_in_range(v)) return "a stat out of 0..999";
  if (unit->hp + unit->shield > 999) return "hp and shield above 999";
  if (!map_inside(unit->x, unit->y)) return "off the map";
  return nullptr;
}

uint64_t hash_gathered() {
  Hasher h;
  hash_run(h);
  hash_map(h);
  hash_units(h, unit_list);
  hash_units(h, fire_pillars);
  hash_units(h, blast_bombs);
  hash_objects(h, inventory);
  hash_objects(h, floor_objects);
  hash_knowledge(h);
  return h.finish();
}

std::string check_gathered() {
  static_assert(TERRAIN_WALL == 0 && TERRAIN_CORRIDOR == 5);
  if (terrain_bits & ~0x0000000700000007u) return "terrain out of range";
  // A whole-array scan without early exits or comparisons, cheap enough for every turn: map
  // memory -1..1 keeps (t + 1) | (t + 2) within the lowest two bits, which any number out of
  // range, negative or too large, leaves.
  uint32_t seen_bits = 0;
  for (int32_t seen : map_seen) {
    const uint32_t u = static_cast<uint32_t>(seen);
    seen_bits |= (u + 1) | (u + 2);
  }
  if (seen_bits & ~3u) return "map memory out of range";
  if (!unit_list) return "";
  for (int i = 0; i < unit_list->count; i++) {
    const Unit* unit = static_cast<const Unit*>(unit_list->items[i]);
    const char* fault = unit_fault(unit);
    if (fault) return "unit " + std::to_string(i) + ": " + fault;
    if (unit->defeated) continue;
    if (unit_grid[unit->x * MAP_H + unit->y] != unit) return "unit " + std::to_string(i) + " missing from its cell";
  }
  for (int c : entered_cells) {
    const Unit* unit = unit_grid[c];
    if (!refs.in_unit_list(unit)) return "the grid holds a unit that is not listed";
    if (unit->x * MAP_H + unit->y != c) return "the grid holds a unit away from its cell";
  }
  int standing = 0;
  for (int i = 0; i < unit_list->count; i++)
    if (!static_cast<const Unit*>(unit_list->items[i])->defeated) standing++;
  if (static_cast<int>(entered_cells.size()) < standing) return "two units share a cell";
  if (player_unit && inventory && inventory->count > player_unit->player->pages * 11)
    return "the inventory holds more than its pages";
  if (floor_objects) {
    for (int i = 0; i < floor_objects->count; i++) {
      const FloorObject* object = static_cast<const FloorObject*>(floor_objects->items[i]);
      if (!map_inside(object->x, object->y)) return "a floor object off the map";
    }
  }
  return "";
}

}  // namespace

uint64_t run_state_hash() {
  gather_state();
  return hash_gathered();
}

std::string run_invariant_fault() {
  gather_state();
  return check_gathered();
}

uint64_t run_trace_state(std::string* fault) {
  gather_state();
  *fault = check_gathered();
  return hash_gathered();
}
