#include "files/stored_records.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "core/memory.h"
#include "data/equip_ability_table.h"
#include "data/item_table.h"
#include "data/job_table.h"
#include "data/monster_table.h"
#include "data/picture_counts.h"
#include "data/run_knowledge.h"
#include "data/skill_table.h"
#include "data/unique_item_table.h"
#include "dungeon/conditions.h"
#include "dungeon/floor_map.h"
#include "dungeon/menu.h"
#include "dungeon/skill_tree.h"

namespace {

constexpr size_t OFF_KIND = FLOOR_OBJECT_STORED_SIZE + ITEM_DATA_STORED_SIZE;
constexpr size_t OFF_PLAYER_DATA = UNIT_STORED_SIZE;
constexpr size_t OFF_ARROWS = UNIT_STORED_SIZE + PLAYER_DATA_STORED_SIZE;
constexpr int ARROW_PICTURE = 322;

// The six arrow stacks a restored player carries: identified, plain, holding the stored count.
FloorObject* arrow_stack(int kind, int32_t count) {
  FloorObject* object = floor_object_new(OBJECT_ITEM);
  ItemData* d = object->item;
  d->kind_row = &item_table[kind];
  d->identified = 1;
  d->count = count;
  for (ItemSlot& slot : d->slots) slot.id = ABIL_NONE;
  object->picture = ARROW_PICTURE;
  return object;
}

// The conditions under which the player's commands are not read: asleep, or acting on its own
// (berserk, charmed, revived, killing its allies). The rules give the player these only as timed
// conditions of a few turns; any other trace of one in a stored player or item would keep the
// run playing by itself without end.
constexpr int COMMAND_TAKING[] = {ABIL_SLEEP, ABIL_BERSERK, ABIL_CHARM, ABIL_REVIVED, ABIL_ATTACKS_ALLIES};
// The longest timed condition the rules give lasts 100 turns (a monster's invincibility; a
// resistance only shortens one). Lasting ones hold CONDITION_LASTING.
constexpr int32_t TIMED_TURNS_MAX = 100;
// The most charges a counted buff starts with (stored power from a monster house).
constexpr int32_t BUFF_CHARGES_MAX = 8;

// The most an item's ability slot holds for each ability: the largest value the equipment,
// named-item and merge tables give it, tripled when a named item takes a merge of its own kind.
int32_t item_slot_value_max(int32_t id) {
  static const std::array<int32_t, ABILITY_SLOTS> max = [] {
    std::array<int32_t, ABILITY_SLOTS> largest{};
    auto take = [&](int32_t ability, int32_t value) {
      if (ability >= 0 && ability < ABILITY_SLOTS) largest[ability] = std::max(largest[ability], 3 * std::abs(value));
    };
    for (const auto& kind : equip_ability_table)
      for (const EquipAbilityEntry& entry : kind)
        if (entry.weight > 0)
          for (int32_t value : entry.values) take(entry.id, value);
    for (const UniqueItemRow& row : unique_item_table)
      for (const AbilityPair& pair : row.pairs) take(pair.id, pair.value);
    for (const ItemRow& row : item_table)
      for (const AbilityPair& pair : row.pairs) take(pair.id, pair.value);
    return largest;
  }();
  return id >= 0 && id < ABILITY_SLOTS ? max[id] : 0;
}

// At most three rings and two weapons or shields are worn at once; the player's equipment table
// is the sum of their slots.
constexpr int32_t WORN_RINGS_MAX = 3;
constexpr int32_t WORN_ARMS_MAX = 2;
int32_t equipment_value_max(int32_t id) { return (WORN_RINGS_MAX + WORN_ARMS_MAX) * ITEM_SLOTS * item_slot_value_max(id); }

// A monster's abilities are flags and counts of its row (10 at most per listing of a percentage,
// 20 listings), turn counts of its conditions (at most 100, or lasting), a buff's charges (at most
// 8) and, on a bomb, its thrower's bomb power (a point per learned node and what worn named items
// give, under 200); a thousand is beyond all of them. Counts such as the dark stalkers a monster
// leaves or the length of a bomb's chain are walked one by one.
constexpr int32_t MONSTER_ABILITY_MAX = 1000;

bool takes_commands(int32_t id) {
  for (int k : COMMAND_TAKING)
    if (id == k) return true;
  return false;
}

}  // namespace

bool stored_anim_row_sound(int32_t row) { return row >= 0 && row < ANIM_ROWS; }

// A stored double the rules later truncate to an integer lies within ±limit (NaN fails the
// comparison), so that the truncation always has an integer to give.
static bool stored_double_within(const uint8_t* at, size_t offset, double limit) {
  double v;
  std::memcpy(&v, at + offset, sizeof v);
  return v >= -limit && v <= limit;
}

// Hunger and regeneration carry less than one point from turn to turn; a hundred is damage.
constexpr double CARRIED_FRACTION_LIMIT = 100.0;
// An equipment value is a few hundred at most (the tables' bases with every bonus).
constexpr double EQUIPMENT_VALUE_LIMIT = 1e6;

bool stored_unit_sound(const uint8_t* at) {
  const int32_t grid_x = stored_get32(at, offsetof(Unit, grid_x));
  const int32_t grid_y = stored_get32(at, offsetof(Unit, grid_y));
  return map_inside(stored_get32(at, offsetof(Unit, x)), stored_get32(at, offsetof(Unit, y))) &&
         (grid_x == -1 || map_inside(grid_x, grid_y)) &&
         stored_anim_row_sound(stored_get32(at, offsetof(Unit, anim_row)));
}

// The stats' cap: no stat of an acting unit, nor its HP with the shield, goes beyond it.
constexpr int32_t STAT_MAX = 999;

bool stored_unit_numbers_sound(const uint8_t* at) {
  for (size_t stat : {offsetof(Unit, max_hp), offsetof(Unit, max_mp), offsetof(Unit, attack),
                      offsetof(Unit, magic_attack), offsetof(Unit, ranged_attack), offsetof(Unit, hit),
                      offsetof(Unit, evasion), offsetof(Unit, defence), offsetof(Unit, magic_defence),
                      offsetof(Unit, ranged_defence)})
    if (!stored_in_range(stored_get32(at, stat), 0, STAT_MAX)) return false;
  const int32_t hp = stored_get32(at, offsetof(Unit, hp));
  const int32_t shield = stored_get32(at, offsetof(Unit, shield));
  return hp <= stored_get32(at, offsetof(Unit, max_hp)) &&
         stored_in_range(stored_get32(at, offsetof(Unit, mp)), -MP_DEBT_MAX, stored_get32(at, offsetof(Unit, max_mp))) &&
         int64_t{hp} + shield <= STAT_MAX;
}

bool stored_monster_abilities_sound(const uint8_t* at) {
  for (int k = 0; k < ABILITY_SLOTS; ++k)
    if (!stored_in_range(stored_get32(at, offsetof(Unit, abilities) + 4 * k), CONDITION_LASTING, MONSTER_ABILITY_MAX))
      return false;
  return true;
}

bool stored_worn_sound(const uint8_t* items, int32_t n) {
  int32_t rings = 0, arms = 0;
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* item = items + i * STORED_ITEM_BYTES;
    if (!item[FLOOR_OBJECT_STORED_SIZE + offsetof(ItemData, equipped)]) continue;
    const int32_t category = item_table[stored_get32(item, OFF_KIND)].category;
    rings += category == CAT_RING;
    arms += category == CAT_WEAPON || category == CAT_SHIELD;
  }
  return rings <= WORN_RINGS_MAX && arms <= WORN_ARMS_MAX;
}

void stored_item_write(uint8_t* at, const FloorObject* item) {
  std::memcpy(at, item, FLOOR_OBJECT_STORED_SIZE);
  std::memcpy(at + FLOOR_OBJECT_STORED_SIZE, item->item, ITEM_DATA_STORED_SIZE);
  stored_put32(at, OFF_KIND, item_kind(item));
}

bool stored_item_sound(const uint8_t* at) {
  const int32_t kind = stored_get32(at, OFF_KIND);
  if (stored_get32(at, offsetof(FloorObject, class_)) != OBJECT_ITEM || !stored_in_range(kind, 0, ITEM_KIND_COUNT - 1) ||
      !stored_anim_row_sound(stored_get32(at, offsetof(FloorObject, picture))))
    return false;
  // The item's own values that the rules turn into table indices or whole numbers.
  const uint8_t* data = at + FLOOR_OBJECT_STORED_SIZE;
  const int32_t rarity = stored_get32(data, offsetof(ItemData, rarity));
  if (!stored_in_range(rarity, 0, 2)) return false;
  if (rarity == 2 && !stored_in_range(stored_get32(data, offsetof(ItemData, unique_index)), 0, UNIQUE_ITEM_COUNT - 1))
    return false;
  for (int i = 0; i < ITEM_SLOTS; ++i) {
    const size_t slot = offsetof(ItemData, slots) + i * sizeof(ItemSlot);
    const int32_t id = stored_get32(data, slot + offsetof(ItemSlot, id));
    const int32_t value = stored_get32(data, slot + offsetof(ItemSlot, value));
    if (!stored_in_range(id, 0, ABIL_NONE) || takes_commands(id) ||
        (id != ABIL_NONE && !stored_in_range(value, -item_slot_value_max(id), item_slot_value_max(id))))
      return false;
  }
  return stored_double_within(data, offsetof(ItemData, main_value), EQUIPMENT_VALUE_LIMIT) &&
         stored_double_within(data, offsetof(ItemData, sub_value), EQUIPMENT_VALUE_LIMIT);
}

FloorObject* stored_item_read(const uint8_t* at) {
  FloorObject* object = floor_object_new(OBJECT_ITEM);
  ItemData* data = object->item;
  std::memcpy(object, at, FLOOR_OBJECT_STORED_SIZE);
  std::memcpy(data, at + FLOOR_OBJECT_STORED_SIZE, ITEM_DATA_STORED_SIZE);
  data->name[sizeof data->name - 1] = 0;
  data->kind_row = &item_table[stored_get32(at, OFF_KIND)];
  return object;
}

void stored_player_write(uint8_t* at, const Unit* player) {
  std::memcpy(at, player, UNIT_STORED_SIZE);
  std::memcpy(at + OFF_PLAYER_DATA, player->player, PLAYER_DATA_STORED_SIZE);
  for (int i = 0; i < 6; ++i) {
    const FloorObject* stack = player->player->arrow_stacks[i];
    stored_put32(at, OFF_ARROWS + 4 * i, stack ? stack->item->count : 0);
  }
}

int64_t stored_player_bag_room(const uint8_t* at) {
  return int64_t{stored_get32(at + OFF_PLAYER_DATA, offsetof(PlayerData, pages))} * MENU_PAGE_ROWS;
}

// The player's skill tree and ability tables as the rules keep them. The tree is the one its jobs
// lay out (the run's rule version is in force when a save or snapshot is read); the learned
// abilities are the course's experience bonus plus the amounts of the learned ability nodes; a
// timed entry counts down from at most TIMED_TURNS_MAX or is lasting; a counted buff holds at
// most BUFF_CHARGES_MAX charges; worn equipment gives no more than five pieces can; and the
// conditions that take the player's commands away are timed only, in the unit's live array too.
static bool stored_abilities_sound(const uint8_t* at, int32_t course) {
  const uint8_t* p = at + OFF_PLAYER_DATA;
  int32_t tree[PLAYER_NODES][SKILL_NODE_WORDS];
  player_tree_fill(tree, stored_get32(p, offsetof(PlayerData, job)), stored_get32(p, offsetof(PlayerData, second_job)));
  const uint8_t* stored_tree = p + offsetof(PlayerData, nodes);
  if (std::memcmp(tree, stored_tree, sizeof tree) != 0) {
    // The tree screen gives the resistance nodes the course's amount the first time it opens.
    resistance_node_amounts(tree, course);
    if (std::memcmp(tree, stored_tree, sizeof tree) != 0) return false;
  }
  int64_t learned[ABILITY_SLOTS] = {};
  learned[ABIL_EXPERIENCE_UP] = course_experience_bonus(course);
  for (int n = 0; n < PLAYER_NODES; ++n) {
    const uint8_t mark = p[offsetof(PlayerData, node_learned) + n];
    if (mark > 1) return false;
    if (mark == 1 && tree[n][0] == NODE_ABILITY && tree[n][1] >= 0 && tree[n][1] < ABILITY_SLOTS)
      learned[tree[n][1]] += tree[n][2] == 0 ? 1 : tree[n][2];
  }
  for (int k = 0; k < ABILITY_SLOTS; ++k) {
    const int32_t timed = stored_get32(p, offsetof(PlayerData, timed_abilities) + 4 * k);
    const int32_t charges = stored_get32(p, offsetof(PlayerData, charge_abilities) + 4 * k);
    const int32_t worn = stored_get32(p, offsetof(PlayerData, equip_abilities) + 4 * k);
    // The live value is the four tables' sum (without the learned one under an ability seal) as
    // of its last rebuild at a turn's end.
    const int64_t live = stored_get32(at, offsetof(Unit, abilities) + 4 * k);
    const int32_t worn_max = equipment_value_max(k);
    const int64_t live_min = std::min<int64_t>(0, learned[k]) - worn_max + CONDITION_LASTING;
    const int64_t live_max = std::max<int64_t>(0, learned[k]) + worn_max + TIMED_TURNS_MAX + BUFF_CHARGES_MAX;
    if (stored_get32(p, offsetof(PlayerData, base_abilities) + 4 * k) != learned[k] ||
        !stored_in_range(worn, -worn_max, worn_max) || live < live_min || live > live_max ||
        !(stored_in_range(timed, 0, TIMED_TURNS_MAX) || timed == CONDITION_LASTING) ||
        !stored_in_range(charges, 0, BUFF_CHARGES_MAX))
      return false;
  }
  for (int k : COMMAND_TAKING) {
    const int32_t timed = stored_get32(p, offsetof(PlayerData, timed_abilities) + 4 * k);
    const int32_t live = stored_get32(at, offsetof(Unit, abilities) + 4 * k);
    if (timed < 0 || stored_get32(p, offsetof(PlayerData, equip_abilities) + 4 * k) != 0 ||
        stored_get32(p, offsetof(PlayerData, charge_abilities) + 4 * k) != 0 ||
        !stored_in_range(live, 0, TIMED_TURNS_MAX) || (live != 0 && timed == 0))
      return false;
  }
  return true;
}

bool stored_player_sound(const uint8_t* at, int32_t course) {
  const uint8_t* p = at + OFF_PLAYER_DATA;
  auto word = [p](size_t offset) { return stored_get32(p, offset); };
  if (stored_get32(at, offsetof(Unit, kind)) != UNIT_PLAYER || !stored_unit_sound(at) || !stored_unit_numbers_sound(at) ||
      !stored_in_range(word(offsetof(PlayerData, job)), 0, JOB_COUNT - 1) ||
      !stored_in_range(word(offsetof(PlayerData, second_job)), 0, JOB_COUNT))
    return false;
  // The room the player stands in, the picture set of the floor and every skill number it
  // keeps (learnt skills, shortcuts, the mimicked skill) index tables; the bag has its pages. The
  // skill tree is checked whole with the abilities below.
  if (!stored_in_range(word(offsetof(PlayerData, room)), -1, ROOM_COUNT - 1) ||
      word(offsetof(PlayerData, pages)) != BAG_PAGES ||
      !stored_in_range(word(offsetof(PlayerData, tile_set)), 0, TILE_SETS - 1) ||
      !stored_in_range(word(offsetof(PlayerData, mimic_skill)), 0, SKILL_COUNT - 1) ||
      !stored_double_within(p, offsetof(PlayerData, regen), CARRIED_FRACTION_LIMIT) ||
      !stored_double_within(p, offsetof(PlayerData, hunger), CARRIED_FRACTION_LIMIT))
    return false;
  // The score's terms: gold, experience and score points are never negative and stay far below
  // the score's nine digits in any run; the chain counter stops at 99.
  for (size_t term : {offsetof(PlayerData, gold), offsetof(PlayerData, exp), offsetof(PlayerData, start_exp),
                      offsetof(PlayerData, score_points), offsetof(PlayerData, score_per_floor)})
    if (!stored_in_range(word(term), 0, STORED_POINTS_MAX)) return false;
  if (!stored_in_range(word(offsetof(PlayerData, best_chain)), 0, CHAIN_MAX) ||
      !stored_in_range(word(offsetof(PlayerData, chain)), 0, CHAIN_MAX))
    return false;
  for (int i = 0; i < PLAYER_SKILLS; ++i)
    if (!stored_in_range(word(offsetof(PlayerData, skills) + 4 * i), 0, SKILL_NONE)) return false;
  for (int k = 0; k < 3; ++k)
    if (!stored_in_range(word(offsetof(PlayerData, shortcuts) + 4 * k), 0, SKILL_NONE)) return false;
  return stored_abilities_sound(at, course);
}

Unit* stored_player_read(const uint8_t* at) {
  Unit* unit = static_cast<Unit*>(mem_alloc_zeroed(1, sizeof(Unit)));
  std::memcpy(unit, at, UNIT_STORED_SIZE);
  unit->anim_frame_index = 0;
  unit->anim_time = 0;
  unit->target = nullptr;
  PlayerData* p = static_cast<PlayerData*>(mem_alloc_zeroed(1, sizeof(PlayerData)));
  std::memcpy(p, at + OFF_PLAYER_DATA, PLAYER_DATA_STORED_SIZE);
  unit->player = p;
  for (int i = 0; i < 6; ++i)
    p->arrow_stacks[i] = arrow_stack(ITEM_ARROW_FIRST + i, stored_get32(at, OFF_ARROWS + 4 * i));
  p->defeated = plist_new();
  return unit;
}

static_assert(STORED_KINDS_BYTES == ITEM_KIND_COUNT * 130 && STORED_MONSTER_ROWS_BYTES == MONSTER_ROWS * 3);

void stored_kinds_write(uint8_t* at) {
  for (const ItemKnowledge& row : item_knowledge) {
    at[0] = row.kind_identified;
    at[1] = row.kind_named;
    std::memcpy(at + 2, row.unidentified_name, 64);
    std::memcpy(at + 66, row.player_name, 64);
    at += 130;
  }
}

void stored_kinds_read(const uint8_t* at) {
  for (ItemKnowledge& row : item_knowledge) {
    row.kind_identified = at[0];
    row.kind_named = at[1];
    std::memcpy(row.unidentified_name, at + 2, 64);
    std::memcpy(row.player_name, at + 66, 64);
    row.unidentified_name[63] = 0;
    row.player_name[63] = 0;
    at += 130;
  }
}

void stored_monster_rows_write(uint8_t* at) {
  for (const MonsterRunFlags& row : monster_run_flags) {
    at[0] = row.defeated;
    at[1] = row.skill_sealed;
    at[2] = row.ability_sealed;
    at += 3;
  }
}

void stored_monster_rows_read(const uint8_t* at) {
  for (MonsterRunFlags& row : monster_run_flags) {
    row.defeated = at[0];
    row.skill_sealed = at[1];
    row.ability_sealed = at[2];
    at += 3;
  }
}
