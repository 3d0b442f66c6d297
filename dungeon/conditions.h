// Derived stats, abilities and conditions: rebuilding a unit's ability array (the player's from
// its four tables, a sealed unit losing what the seal takes), the player's eight stats from level,
// strength, dexterity, magic and equipment, the clamps every change ends with, conditions and
// counted buffs given, resisted and cured with their messages, the counted buffs used up, and the
// MP cost of a skill.
#pragma once

struct Unit;

// How far below 0 a unit's MP can stand. Two rules take MP without looking at what is left: a
// dragon's move takes 20 from the core and a spin that reached two cells away takes 4 when it
// ends. Any unit below 0 MP is refused every skill (even the normal attack costs 0, which it
// lacks), so no second payment follows before the next unit_clamp_stats brings MP back to 0: a
// core that acts at 0 MP stands at -20, the lowest the rules reach.
constexpr int MP_DEBT_MAX = 20;

// The turn count of a condition given for good (sights, light): never counted down.
constexpr int CONDITION_LASTING = -1024;

void unit_recompute_abilities(Unit* unit);
void player_equip_abilities();
void player_derived_stats(Unit* unit);
void unit_clamp_stats(Unit* unit);
void unit_apply_status(Unit* user, Unit* target, int id, int turns);
void unit_apply_buff(Unit* user, Unit* target, int id, int charges);
void unit_cure_conditions(Unit* user, Unit* target);
void unit_spend_stored_power(Unit* unit);
void unit_spend_enchant(Unit* unit);
void unit_light_wall_hit(Unit* unit);
void unit_break_mp_barrier(Unit* unit);
void player_clear_timed_abilities();
int skill_mp_cost(int skill, const Unit* unit);

// A sleeping monster wakes: its sleep ends and it is marked woken this turn. Players are untouched.
void monster_wake(Unit* unit);
