// Damage, healing, defeat, drops, experience and levels. Every change of a unit's HP goes through
// unit_apply_damage (healing as negative damage) and of its MP through unit_mp_damage: barriers
// and the shield, clamps, the low-HP flash, and on a defeat unit_defeat and, when the player's
// side made the kill, the kill count, the colour chain, the experience list and the drops.
// player_gain_exp pays the experience once per turn phase and raises levels.
#pragma once

#include <cstdint>

struct Unit;

// The amount that means a miss: the number shows the miss word and nothing changes.
constexpr int32_t DAMAGE_MISS = 0x0FFFFFFF;

// Monster rows of the uniques whose own item they may drop, with that item's unique_item_table
// index.
struct UniqueDrop {
  int32_t row;
  int32_t unique;
};
extern const UniqueDrop unique_drop_map[13];

// amount > 0 damages, < 0 heals. `quiet` (poison, hunger and the like) leaves `damaged` unset
// and skips the on-damage recoveries; `overheal` lets healing above the maximum go into the
// shield.
void unit_apply_damage(Unit* user, Unit* target, int32_t amount, bool quiet, bool overheal);
void unit_mp_damage(Unit* user, Unit* target, int32_t amount);
// The unit's HP reached 0; nothing when it is already defeated.
void unit_defeat(Unit* unit);
// Pays the experience of the monsters the player defeated since the last call and raises levels.
void player_gain_exp();
// One level more for the player: a skill point and the HP and MP gains of the level (one more of
// each on odd levels with the job's odd-level flags).
void player_raise_level();
// Experience needed to go from `level` to the next level.
uint32_t exp_for_next_level(int32_t level);
