#include "curve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/appearance_table.h"
#include "data/course_table.h"
#include "data/equip_ability_table.h"
#include "data/item_table.h"
#include "data/monster_table.h"
#include "data/unique_item_table.h"
#include "dungeon/experience.h"
#include "platform/sjis.h"

namespace {

// The rows the game gives value for value: the doll, the first two slimes, ひとくち,
// アーチャー, ピクシー, the dark stalker, the bomb and the sealing stone, マザースライム,
// ファフニール, the shopkeepers, the fire pillar and the two dragons with their limbs.
constexpr int FIXED_ROWS[] = {0, 1, 2, 20, 42, 86, 116, 117, 118, 119, 129,
                              152, 153, 154, 155, 156, 157, 158, 159, 160};

// The named equipment the game gives whole: アルカナ, エクスカリパー, 無名剣, 無名盾 and the
// trophy of ファフニール.
constexpr int FIXED_UNIQUE_ITEMS[] = {0, 25, 33, 66, 99};

constexpr int ICE_DRAGON = MONSTER_ICE_DRAGON;
constexpr int FIRE_DRAGON = MONSTER_FIRE_DRAGON;

// Courses in order of difficulty after Easy; Extra2 draws its monsters without regard to the
// floor, so it places no row on the curve.
constexpr int COURSE_ORDER[] = {0, 1, 2, 3, 6, 7, 4, 8};


template <size_t N>
bool listed(const int (&rows)[N], int row) {
  return std::find(std::begin(rows), std::end(rows), row) != std::end(rows);
}

// The final boss cores standing on a course's last floor.
bool final_boss(int course, int row) {
  if (course == 0 || course == 1 || course == 2 || course == 3) return row == ICE_DRAGON;
  if (course == 6 || course == 7) return row == FIRE_DRAGON;
  if (course == 8) return row == ICE_DRAGON || row == FIRE_DRAGON;
  return false;
}

// Below this a value is too small for 20 % of it to mean anything.
int32_t slack(int stat) {
  switch (stat) {
    case CURVE_HP:
    case CURVE_MP:
    case CURVE_EXP: return 10;
    case CURVE_DROP_CHANCE: return 1;
    default: return 3;
  }
}

CurveBand widened(CurveBand band, int stat) {
  band.lo -= std::max(band.lo / 5, slack(stat));
  band.hi += std::max(band.hi / 5, slack(stat));
  band.lo = std::max(band.lo, 0);
  band.checked = true;
  return band;
}

// The floor on which a fixed row sets the curve of a kind of monster in the stat: it must turn
// up in the course, carry the stat and be of that kind. The final boss closes the curve of
// ordinary monsters too, in what makes a fight (HP and the eight stats) though not in its
// mana and its reward, which a boss holds on a scale of its own.
int anchor_floor(int course, int fixed, bool unique_kind, int stat) {
  const bool boss_for_all = final_boss(course, fixed) && stat != CURVE_MP && stat != CURVE_EXP;
  if (curve_row_unique(fixed) != unique_kind && !boss_for_all) return 0;
  if (!curve_carries(monster_table[fixed], stat)) return 0;
  return curve_first_floor(course, fixed);
}

// The lowest and highest value of the fixed rows on one floor.
struct Span {
  bool any = false;
  int32_t lo = 0, hi = 0;
  int lo_row = -1, hi_row = -1;
  void take(int32_t v, int row) {
    if (!any || v < lo) lo = v, lo_row = row;
    if (!any || v > hi) hi = v, hi_row = row;
    any = true;
  }
};

double between(int32_t a, int32_t b, double t) {
  if (a > 0 && b > 0) return a * std::pow(double(b) / a, t);
  return a + (b - a) * t;
}

}  // namespace

const char* curve_stat_name(int stat) {
  static const char* const NAMES[CURVE_STATS] = {
      "HP",      "MP",          "attack",        "magic attack",    "ranged attack", "hit",
      "evasion", "defence",     "magic defence", "ranged defence",  "exp",           "drop chance"};
  return stat >= 0 && stat < CURVE_STATS ? NAMES[stat] : "?";
}

int32_t curve_value(const MonsterRow& row, int stat) {
  if (stat == CURVE_HP) return row.hp;
  if (stat == CURVE_MP) return row.mp;
  if (stat == CURVE_EXP) return row.exp;
  if (stat == CURVE_DROP_CHANCE) return row.drop_chance;
  return row.stats[stat - CURVE_ATTACK];
}

bool curve_carries(const MonsterRow& row, int stat) {
  switch (stat) {
    case CURVE_MP:
    case CURVE_ATTACK:
    case CURVE_MAGIC_ATTACK:
    case CURVE_RANGED_ATTACK: return curve_value(row, stat) > 1;
    case CURVE_DROP_CHANCE: return row.drop != MONSTER_DROP_NONE;
    default: return true;
  }
}

bool curve_row_fixed(int row) { return listed(FIXED_ROWS, row); }

bool curve_row_unique(int row) {
  return (row >= MONSTER_FIRST_UNIQUE && row < MONSTER_UNIQUE_END) || row == ICE_DRAGON || row == FIRE_DRAGON;
}

int curve_first_floor(int course, int row) {
  const int last = course_table[course].floors;
  if (course == 5) return 0;
  int first = 0;
  for (int floor = 1; floor <= last && floor < APPEARANCE_FLOORS && !first; ++floor)
    for (uint8_t drawn : appearance_table[course][floor])
      if (drawn == row) first = floor;
  if (row >= MONSTER_FIRST_UNIQUE && row < MONSTER_UNIQUE_END) {
    const UniqueFloorRange& lair = unique_floor_ranges[course][row - MONSTER_FIRST_UNIQUE];
    // Lairs are made on floors up to 50 only.
    if (lair.first > 0 && lair.first <= std::min(last, 50) && (!first || lair.first < first)) first = lair.first;
  }
  if (!first && final_boss(course, row)) first = last;
  return first;
}

int curve_home_course(int row) {
  for (int course : COURSE_ORDER)
    if (curve_first_floor(course, row) > 0) return course;
  return -1;
}

namespace {

// The band of the fixed rows of one kind around the floor: the nearest at or before it and the
// nearest at or after it, all rows sharing the nearest floor counting. With no fixed ordinary
// row on one side the stat has no ordinary curve there and the band is left unchecked.
CurveBand band_of_kind(int stat, bool unique_kind, int course, int floor) {
  CurveBand band;
  band.course = course;
  band.floor = floor;
  int below_floor = 0, above_floor = 0;
  for (int fixed : FIXED_ROWS) {
    const int f = anchor_floor(course, fixed, unique_kind, stat);
    if (f <= 0) continue;
    if (f <= floor && f > below_floor) below_floor = f;
    if (f >= floor && (!above_floor || f < above_floor)) above_floor = f;
  }
  // Past the fixed uniques a unique still follows the nearest of them; the ordinary curve has
  // no such reach.
  if (unique_kind && !below_floor) below_floor = above_floor;
  if (unique_kind && !above_floor) above_floor = below_floor;
  if (!below_floor || !above_floor) return band;
  Span below, above;
  for (int fixed : FIXED_ROWS) {
    const int f = anchor_floor(course, fixed, unique_kind, stat);
    const int32_t v = f > 0 ? curve_value(monster_table[fixed], stat) : 0;
    if (f == below_floor) below.take(v, fixed);
    if (f == above_floor) above.take(v, fixed);
  }
  // Between the two floors the band runs from the one span to the other: by the same factor
  // per floor where both ends are above 0 (values that multiply as the floors deepen), else
  // by the same step.
  const double t = above_floor == below_floor ? 0.0 : double(floor - below_floor) / (above_floor - below_floor);
  band.lo = static_cast<int32_t>(between(below.lo, above.lo, t));
  band.hi = static_cast<int32_t>(std::ceil(between(below.hi, above.hi, t)));
  band.below = t < 1.0 ? below.lo_row : above.lo_row;
  band.above = t > 0.0 ? above.hi_row : below.hi_row;
  return widened(band, stat);
}

// Past the last fixed ordinary row that carries it, an ordinary monster's mana and reward have
// no curve to follow, as the final boss holds its own on a scale of its own; they still lie
// between that row's and the final boss's, which no monster of the course outdoes.
CurveBand beyond_the_fixed(int stat, int course, int floor) {
  CurveBand band;
  band.course = course;
  band.floor = floor;
  if (stat != CURVE_MP && stat != CURVE_EXP) return band;
  int last_floor = 0, boss = -1;
  for (int fixed : FIXED_ROWS) {
    const int f = anchor_floor(course, fixed, false, stat);
    if (f > 0 && f <= floor && f > last_floor) last_floor = f;
    if (final_boss(course, fixed) && curve_carries(monster_table[fixed], stat) &&
        (boss < 0 || curve_value(monster_table[fixed], stat) > curve_value(monster_table[boss], stat)))
      boss = fixed;
  }
  if (!last_floor || boss < 0) return band;
  Span last;
  for (int fixed : FIXED_ROWS)
    if (anchor_floor(course, fixed, false, stat) == last_floor) last.take(curve_value(monster_table[fixed], stat), fixed);
  band.lo = last.lo;
  band.below = last.lo_row;
  band.hi = curve_value(monster_table[boss], stat);
  band.above = boss;
  return widened(band, stat);
}

// The fixed ordinary monsters fight with their attack alone, and magic and ranged attack are
// bases of the same damage formula as attack (a spell or a shot starts from them as a blow
// starts from attack); so a monster's blows of every kind keep to the ordinary curve of attack.
int ordinary_curve_stat(int stat) {
  return stat == CURVE_MAGIC_ATTACK || stat == CURVE_RANGED_ATTACK ? CURVE_ATTACK : stat;
}

}  // namespace

CurveBand curve_band(int row, int stat) {
  const MonsterRow& r = monster_table[row];
  if (curve_row_fixed(row) || !curve_carries(r, stat)) return CurveBand{};
  const int course = curve_home_course(row);
  if (course < 0) return CurveBand{};
  const int floor = curve_first_floor(course, row);
  CurveBand band = band_of_kind(ordinary_curve_stat(stat), false, course, floor);
  if (!curve_row_unique(row)) return band.checked ? band : beyond_the_fixed(stat, course, floor);
  // A unique may be as strong as the fixed uniques or as the ordinary monsters of its floors,
  // whichever reaches further.
  const CurveBand own = band_of_kind(stat, true, course, floor);
  if (!band.checked) return own;
  if (!own.checked) return band;
  if (own.lo < band.lo) band.lo = own.lo, band.below = own.below;
  if (own.hi > band.hi) band.hi = own.hi, band.above = own.above;
  return band;
}

CurveGear curve_gear(int unique_row) {
  if (unique_row < 0 || unique_row >= UNIQUE_ITEM_COUNT) return CURVE_NOT_GEAR;
  const int32_t kind = unique_item_table[unique_row].base_kind;
  if (item_table[kind].category == CAT_WEAPON) return CURVE_WEAPON;
  if (item_table[kind].category == CAT_SHIELD) return CURVE_SHIELD;
  return CURVE_NOT_GEAR;
}

int32_t curve_gear_value(int unique_row) {
  const CurveGear gear = curve_gear(unique_row);
  if (gear == CURVE_NOT_GEAR) return 0;
  const UniqueItemRow& u = unique_item_table[unique_row];
  const int bonus = gear == CURVE_WEAPON ? ABIL_WEAPON_ATTACK_UP : ABIL_SHIELD_DEFENCE_UP;
  int32_t value = item_table[u.base_kind].base_main;
  for (const AbilityPair& pair : u.pairs)
    if (pair.id == bonus) value += pair.value;
  return value;
}

bool curve_unique_item_fixed(int unique_row) { return listed(FIXED_UNIQUE_ITEMS, unique_row); }

CurveBand curve_gear_band(CurveGear gear) {
  CurveBand band;
  if (gear == CURVE_NOT_GEAR) return band;
  const int category = gear == CURVE_WEAPON ? CAT_WEAPON : CAT_SHIELD;
  const int bonus = gear == CURVE_WEAPON ? ABIL_WEAPON_ATTACK_UP : ABIL_SHIELD_DEFENCE_UP;
  bool any = false;
  for (int kind = EQUIP_KIND_FIRST; kind < EQUIP_KIND_FIRST + EQUIP_KIND_COUNT; ++kind) {
    if (item_table[kind].category != category) continue;
    const EquipAbilityEntry& entry = equip_ability_table[kind - EQUIP_KIND_FIRST][bonus];
    int32_t best = 0;
    if (entry.weight > 0) best = *std::max_element(std::begin(entry.values), std::end(entry.values));
    const int32_t base = item_table[kind].base_main;
    if (!any || base < band.lo) band.lo = base, band.below = kind;
    if (!any || base + best > band.hi) band.hi = base + best, band.above = kind;
    any = true;
  }
  return widened(band, CURVE_ATTACK);
}

namespace {

std::string name_of(const char* sjis) { return sjis_to_utf8(sjis); }

const char* verdict(bool fixed, const CurveBand& band, int32_t value) {
  if (fixed) return "fixed";
  if (!band.checked) return "ours";
  return value >= band.lo && value <= band.hi ? "ours" : "ours, outside";
}

}  // namespace

int curve_print() {
  int outside = 0;
  for (int stat = 0; stat < CURVE_STATS; ++stat) {
    std::printf("== %s\n%4s  %-24s %6s %5s %8s  %-14s %s\n", curve_stat_name(stat), "row", "name", "course", "floor",
                "value", "band", "");
    for (int row = 0; row < MONSTER_STATIC_ROWS; ++row) {
      const MonsterRow& r = monster_table[row];
      const int course = curve_home_course(row);
      if (course < 0 || !curve_carries(r, stat)) continue;
      const bool fixed = curve_row_fixed(row);
      const CurveBand band = curve_band(row, stat);
      const int32_t value = curve_value(r, stat);
      char range[32] = "";
      if (band.checked) std::snprintf(range, sizeof range, "%d..%d", band.lo, band.hi);
      const char* v = verdict(fixed, band, value);
      if (!fixed && band.checked && (value < band.lo || value > band.hi)) ++outside;
      std::string name = name_of(r.name);
      std::printf("%4d  %s%*s %6d %5d %8d  %-14s %s\n", row, name.c_str(),
                  std::max(0, 24 - static_cast<int>(r.name[0] ? std::strlen(r.name) : 0)), "", course,
                  curve_first_floor(course, row), value, range, v);
    }
  }
  for (CurveGear gear : {CURVE_WEAPON, CURVE_SHIELD}) {
    const CurveBand band = curve_gear_band(gear);
    std::printf("== %s (named equipment; ordinary kinds reach %d..%d)\n", gear == CURVE_WEAPON ? "weapon attack" :
                "shield defence", band.lo, band.hi);
    for (int u = 0; u < UNIQUE_ITEM_COUNT; ++u) {
      if (curve_gear(u) != gear) continue;
      const bool fixed = curve_unique_item_fixed(u);
      const int32_t value = curve_gear_value(u);
      if (!fixed && (value < band.lo || value > band.hi)) ++outside;
      std::string name = name_of(unique_item_table[u].name);
      std::printf("%4d  %s%*s %6d  %s\n", u, name.c_str(),
                  std::max(0, 24 - static_cast<int>(std::strlen(unique_item_table[u].name))), "", value,
                  verdict(fixed, band, value));
    }
  }
  std::printf("outside their band: %d\n", outside);
  return outside;
}
