// Stand-ins for rules whose modules are not built yet (see turn_pending.h). Each goes when its
// real counterpart lands.
#include "dungeon/turn_pending.h"

#include "core/random.h"
#include "dungeon/turn_phases.h"
#include "dungeon/units.h"

// Only the part of the upkeep that planning relies on: every unit plans afresh next turn.
void turn_end_upkeep() {
  for (int i = 0; i < unit_list->count; i++) {
    Unit* unit = static_cast<Unit*>(unit_list->items[i]);
    unit->burnt = unit->exploded = unit->woken = unit->slept_now = 0;
    unit->plan[0] = unit->plan[1] = PLAN_UNDECIDED;
  }
}
