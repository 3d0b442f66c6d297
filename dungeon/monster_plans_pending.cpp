// Stand-ins for monster planning until it is built: each awake monster steps one cell toward
// the player when that cell is free, without drawing from the game generator, and slides there
// with the player's step; nobody plans an action.
#include "dungeon/monster_plans.h"
#include "dungeon/player_actions.h"
#include "dungeon/units.h"

static int sign(int v) { return (v > 0) - (v < 0); }

void monsters_plan_turn() {
  for (int i = 0; i < unit_list->count; ++i) {
    Unit* m = static_cast<Unit*>(unit_list->items[i]);
    m->plan[0] = m->plan[1] = PLAN_NONE;
    if (m == player_unit || m->defeated || m->abilities[ABIL_SLEEP] != 0) continue;
    Direction d = {sign(player_unit->x - m->x), sign(player_unit->y - m->y)};
    int x = m->x + d.dx, y = m->y + d.dy;
    if ((d.dx == 0 && d.dy == 0) || !unit_can_enter(m, x, y) || unit_at_cell(x, y, nullptr)) continue;
    if (x == player_unit->x && y == player_unit->y) continue;
    m->dir[0] = d;
    m->step[0] = d;
    m->plan[0] = PLAN_STEPPED;
    m->x = x;
    m->y = y;
    unit_grid_put(m);
  }
}

void monster_decide(Unit* unit) { unit->plan[0] = PLAN_NONE; }
