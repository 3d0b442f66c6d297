// Stand-ins for the player's actions until they are built: the plain step without swapping
// places, a dash that follows corridors and stops at rooms, units and objects, and skills and
// attacks that spend the turn without acting (the action stand-in answers the controller with
// REPLY_TURN_SPENT). Replies that come "at once" carry no sender.
#include <cstdlib>

#include "core/task.h"
#include "dungeon/floor_map.h"
#include "dungeon/floor_objects.h"
#include "dungeon/player_actions.h"
#include "dungeon/turn.h"
#include "actions/action.h"

// Turns the player before any test, so a refused step still changes the facing. Besides the
// target, both cells beside a diagonal must be open: from (4,4) to (5,5) the step also needs (4,5)
// and (5,4), so it cannot cut a corner.
bool player_step(Direction dir, bool) {
  Unit* p = player_unit;
  p->dir[0] = dir;
  if (p->abilities[ABIL_PARALYSIS] != 0) return false;
  int x = p->x + dir.dx, y = p->y + dir.dy;
  if (!unit_can_enter(p, x, y) || !unit_can_enter(p, p->x, y) || !unit_can_enter(p, x, p->y))
    return false;
  if (unit_at_cell(x, y, nullptr)) return false;
  p->plan[0] = PLAN_STEPPED;
  p->x = x;
  p->y = y;
  unit_grid_put(p);
  // Written only for a step that was made; dash_can_continue subtracts it to find the cell just
  // left.
  p->step[0] = dir;
  return true;
}

bool dash_step(Direction* dir) {
  bool moved = player_step(*dir, true);
  Unit* p = player_unit;
  // At a corridor bend the dash turns only when exactly one side is open: heading (1,0) it tries
  // (0,1) and (0,-1), and keeps its heading at a junction or a dead end.
  if (room_at(p->x, p->y) == -1 && (dir->dx == 0 || dir->dy == 0) &&
      !unit_can_enter(p, p->x + dir->dx, p->y + dir->dy)) {
    Direction a = {dir->dy, dir->dx}, b = {-dir->dy, -dir->dx};
    bool open_a = unit_can_enter(p, p->x + a.dx, p->y + a.dy);
    bool open_b = unit_can_enter(p, p->x + b.dx, p->y + b.dy);
    if (open_a && !open_b) *dir = a;
    if (!open_a && open_b) *dir = b;
    p->dir[0] = *dir;
  }
  return moved;
}

bool dash_can_continue() {
  const Unit* p = player_unit;
  int from_x = p->x - p->step[0].dx, from_y = p->y - p->step[0].dy;
  // Stops on the first room cell reached from a corridor; steps within a room go on.
  if (room_at(p->x, p->y) != -1 && room_at(from_x, from_y) == -1) return false;
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j)
      if ((i != 0 || j != 0) && unit_at_cell(p->x + i, p->y + j, nullptr)) return false;
  if (floor_object_at(p->x, p->y)) return false;
  return unit_can_enter(p, p->x + p->dir[0].dx, p->y + p->dir[0].dy);
}

void room_entry_check() { player_unit->player->room = room_at(player_unit->x, player_unit->y); }

void use_skill(Task* controller, Unit* unit, int) {
  action_start(controller, unit, nullptr, nullptr);
}

void player_attack_or_talk(Task* controller, bool) {
  player_unit->plan[0] = PLAN_NORMAL_SKILL;
  use_skill(controller, player_unit, 0);
}

void player_use_skill(Task* controller, int skill) {
  if (skill == 146) {
    task_send(nullptr, controller, REPLY_NO_TURN, nullptr, 0);
    return;
  }
  use_skill(controller, player_unit, skill);
}

bool ally_adjacent(const Unit*) { return false; }

bool unit_cell_open(const Unit* unit, int x, int y) {
  // The bounds come first, so neither ability below opens a cell outside the playfield.
  if (x < PLAYFIELD_X1 || x > PLAYFIELD_X2 || y < PLAYFIELD_Y1 || y > PLAYFIELD_Y2) return false;
  int t = map_terrain(x, y);
  return (t != TERRAIN_WALL && t != TERRAIN_WALL_FACE) || unit->abilities[150] != 0 || unit->abilities[99] != 0;
}

int unit_distance(const Unit* a, const Unit* b) {
  // Straight lines measure one less than other offsets: (1,0) gives 1, (1,1) gives 2, (3,0) gives
  // 5 and (3,1) gives 6. The same cell gives -1.
  int dx = std::abs(a->x - b->x), dy = std::abs(a->y - b->y);
  int d = 2 * (dx > dy ? dx : dy);
  return dx == 0 || dy == 0 ? d - 1 : d;
}
