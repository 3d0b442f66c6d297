// Experience: the award for the monsters the player defeated since the last call, with the
// player's level-ups; damage, healing and defeat of units.
#pragma once

#include <cstdint>

struct Unit;

// amount > 0 damages, < 0 heals. `quiet` (poison, hunger and the like) leaves `damaged` unset
// and skips the on-damage recoveries; `overheal` lets healing above the maximum go into the
// shield.
void unit_apply_damage(Unit* user, Unit* target, int32_t amount, bool quiet, bool overheal);
// The unit's HP reached 0; nothing when it is already defeated.
void unit_defeat(Unit* unit);
void player_gain_exp();
