// The player's side of a turn and the movement rules: the step (with its swap of places), the
// dash step along corridors and the test whether a dash goes on, the attack command, the use of
// a skill, the test for an ally to strike beside a unit, and the room entry check.
#pragma once

#include "dungeon/units.h"

// Plan codes the turn reads (a unit's two action slots).
enum { PLAN_NORMAL_SKILL = 1, PLAN_SPECIAL_SKILL = 2, PLAN_STEPPED = 3, PLAN_IDLE = 4 };

struct Task;

bool player_step(Direction dir, bool dashing);   // false: refused, no turn spent
bool dash_step(Direction* dir);                  // the direction may turn along a corridor
bool dash_can_continue();
void room_entry_check();
void player_attack_or_talk(Task* controller, bool may_talk);
void player_use_skill(Task* controller, int skill);
void use_skill(Task* controller, Unit* unit, int skill);
bool ally_adjacent(const Unit* unit);
// The unit can act into the cell (walls stop it unless it passes or strikes through them).
bool unit_cell_open(const Unit* unit, int x, int y);
// 2 x max(|dx|, |dy|), one less along a straight line: the measure targeting compares.
int unit_distance(const Unit* a, const Unit* b);
