// The player's side of a turn: the step (with its swap of places), the dash step along corridors
// and the test whether a dash goes on, the attack command (with the shopkeeper's talk), the use of
// a skill by any unit, and the room entry check with its announcements and waking. Where a unit may
// step or act and how far apart two units are is in units.h (`unit_can_enter`, `unit_cell_open`,
// `unit_distance`); the test for an ally to strike beside a unit is the planner's (`ally_adjacent`).
#pragma once

#include "dungeon/units.h"

struct Task;
struct Room;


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
