// Stand-ins for rules whose modules are not built yet (see turn_pending.h). Each goes when its
// real counterpart lands.
#include "dungeon/turn_pending.h"

#include "core/random.h"
#include "dungeon/turn_phases.h"
#include "dungeon/units.h"

// A few monsters of the first rows in the floor's rooms, so that runs meet someone.
void floor_populate() {
  for (int i = 0; i < 4; ++i) {
    int row = random_between(1, 20);
    Unit* monster = monster_create(row);
    unit_list_add(monster);
    unit_random_warp(monster);
  }
}
void monster_random_spawn() {}
void turn_end_upkeep() {}
bool plan_feasible(Unit*) { return false; }
bool on_player_side(const Unit* unit) {
  return unit->kind == UNIT_PLAYER || unit->abilities[138] != 0 || unit->abilities[157] != 0 ||
         unit->abilities[158] != 0;
}
