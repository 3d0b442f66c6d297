// The player's side of a turn and the movement rules: where a unit may act and how far apart two
// units are, the step (with its swap of places), the dash step along corridors and the test
// whether a dash goes on, the attack command (with the shopkeeper's talk), the use of a skill by
// any unit, the test for an ally to strike beside a unit, and the room entry check with its
// announcements and waking. Whether a unit may step onto a cell is `unit_can_enter` (units.h).
#pragma once

#include <cstdlib>

#include "dungeon/units.h"

// Plan codes the turn reads (a unit's two action slots).
enum { PLAN_NORMAL_SKILL = 1, PLAN_SPECIAL_SKILL = 2, PLAN_STEPPED = 3, PLAN_IDLE = 4 };

struct Task;
struct Room;

// The unit can act into the cell: open terrain, or it passes (150) or strikes (99) through walls;
// never outside the playfield.
bool unit_cell_open(const Unit* unit, int x, int y);
// 2 x the larger of |dx| and |dy|, one less on a straight line: orthogonal neighbours 1,
// diagonal neighbours 2, the same cell -1.
inline int unit_distance(const Unit* a, const Unit* b) {
  int dx = std::abs(a->x - b->x), dy = std::abs(a->y - b->y);
  int d = 2 * (dx > dy ? dx : dy);
  return dx == 0 || dy == 0 ? d - 1 : d;
}
// A charmed or revived unit the unit could strike right now stands next to it.
bool ally_adjacent(const Unit* unit);

bool player_step(Direction dir, bool dashing);   // false: refused, no turn spent
bool dash_step(Direction* dir);                  // the direction may turn along a corridor
bool dash_can_continue();
void room_entry_check();
void player_attack_or_talk(Task* controller, bool may_talk);
// From the skill menu or a shortcut; refuses (no turn) an empty shortcut or too little MP.
void player_use_skill(Task* controller, int skill);
// The controller gets REPLY_TURN_SPENT when the skill's action ends, or at once (no sender)
// when the unit cannot pay or is sealed; it then idles.
void use_skill(Task* controller, Unit* unit, int skill);

// The announcement of a themed room (a unique's lair, a monster house or a den), empty for none.
const char* room_announcement(const Room& room);
