// Rules that the turn phases and the floor change call but whose own modules are not built yet:
// monster population and spawning, the end-of-turn upkeep and the feasibility of a monster's
// plan. Each stand-in keeps the turn moving the way its real counterpart would when it has
// nothing to do. A module that builds one of these moves its
// declaration into its own header and deletes the stand-in from turn_pending.cpp.
#pragma once

struct Unit;

void floor_populate();
void monster_random_spawn();
void turn_end_upkeep();
bool plan_feasible(Unit* unit);
bool on_player_side(const Unit* unit);
