// The difficulty curve of the content tables. The monster rows whose values the game fixes,
// each placed on the first floor where it appears, draw for every stat a curve over the
// floors; a row we authored belongs inside the band that the fixed rows nearest to its own
// first floor span (their values 20 % wider, and never narrower than a small slack); its magic
// and ranged attack keep to the curve of attack, the only blow the fixed ordinary rows deal.
// Past the last fixed ordinary row an ordinary row's MP and experience lie between that row's
// and the final boss's; its drop chance is left unchecked there. Named equipment is held
// against what the fixed equipment kinds reach. `zorva-headless curve` prints it all; the
// table tests check that our rows keep to it.
#pragma once

#include <cstdint>

struct MonsterRow;

enum CurveStat {
  CURVE_HP,
  CURVE_MP,
  CURVE_ATTACK,  // the eight stats in MonsterStat order
  CURVE_MAGIC_ATTACK,
  CURVE_RANGED_ATTACK,
  CURVE_HIT,
  CURVE_EVASION,
  CURVE_DEFENCE,
  CURVE_MAGIC_DEFENCE,
  CURVE_RANGED_DEFENCE,
  CURVE_EXP,
  CURVE_DROP_CHANCE,
  CURVE_STATS,
};

const char* curve_stat_name(int stat);  // "HP", "attack", "exp" ...
int32_t curve_value(const MonsterRow& row, int stat);
// False when the row has no use for the stat: no spells behind its MP, no attack of that
// kind (the tables write 1 there), nothing to drop. Such values are left off the curve.
bool curve_carries(const MonsterRow& row, int stat);

// Rows the game fixes value for value; every other row's numbers are ours.
bool curve_row_fixed(int row);
// Uniques and final bosses form a curve of their own: a unique is held against the fixed
// uniques and the bosses, an ordinary monster against the fixed ordinary ones and the bosses.
bool curve_row_unique(int row);

// The first floor of the course on which the row turns up: drawn from that floor's
// appearance list (monster houses draw from it too), holding a lair, or guarding the last
// floor as its final boss. 0 when never.
int curve_first_floor(int course, int row);
// The course a row is measured in: Easy where it turns up there, else the first of the
// other courses, in order of difficulty, that has it; -1 when no course has it.
int curve_home_course(int row);

struct CurveBand {
  bool checked = false;  // false: a fixed row, a row that never turns up, or a stat it lacks
  int course = -1;
  int floor = 0;
  int32_t lo = 0, hi = 0;
  int below = -1, above = -1;  // a fixed row on each side that sets the band
};
// The band the row's value in the stat must lie in.
CurveBand curve_band(int row, int stat);

// Named equipment: a weapon's attack (base attack plus its weapon-attack bonuses) or a
// shield's defence (base defence plus its shield-defence bonuses), for unique item rows.
enum CurveGear { CURVE_WEAPON, CURVE_SHIELD, CURVE_NOT_GEAR };
CurveGear curve_gear(int unique_row);
int32_t curve_gear_value(int unique_row);
bool curve_unique_item_fixed(int unique_row);
// What an ordinary weapon or shield reaches, from the weakest kind to the strongest with the
// best bonus it can be made with, 20 % wider each way.
CurveBand curve_gear_band(CurveGear gear);

// Prints the curve of every stat and the equipment bands. Returns the number of our rows
// outside their band.
int curve_print();
