// Monster behaviours: the shared moves every behaviour record is built from (attacking, stepping
// with wall sliding, wandering along corridors and through rooms, fleeing, line shots, burrowing),
// the shopkeeper guard, the two dragon planners, and the three callbacks of each record of
// ai_records. Every move plans the unit's current `slot`; a step moves the unit at once.
#pragma once

struct Unit;

// False for the player without drawing; for a monster percent_chance of its monster row's
// special-skill rate.
bool monster_skill_roll(const Unit* unit);

void ai_attack_target(Unit* unit);
void ai_attack_toward(Unit* unit, int cx, int cy);
void ai_approach(Unit* unit);
void ai_step_toward(Unit* unit, int cx, int cy);
void ai_wander(Unit* unit);
void ai_flee(Unit* unit);
void ai_line_shot(Unit* unit);
void ai_special_or_approach(Unit* unit);
void ai_idle(Unit* unit);
void ai_attack_unless_player(Unit* unit);
void ai_burrow(Unit* unit);
void ai_random_step(Unit* unit);
bool ai_ranged_chance(Unit* unit);
void shopkeeper_guard(Unit* unit, int who);
void dragon_plan_fire(Unit* unit);
void dragon_plan_ice(Unit* unit);
void support_fallback(Unit* unit);

// The callbacks of the records, named by the record whose behaviour they are (records that
// behave as another record share its callbacks).
void ai_archer_adjacent(Unit* unit);
void ai_archer_approach(Unit* unit);
void ai_erratic_adjacent(Unit* unit);
void ai_erratic_approach(Unit* unit);
void ai_erratic_fallback(Unit* unit);
void ai_rise_adjacent(Unit* unit);
void ai_rise_approach(Unit* unit);
void ai_haste_adjacent(Unit* unit);
void ai_haste_approach(Unit* unit);
void ai_barrier_adjacent(Unit* unit);
void ai_barrier_approach(Unit* unit);
void ai_healer_adjacent(Unit* unit);
void ai_eater_adjacent(Unit* unit);
void ai_eater_approach(Unit* unit);
void ai_thief_approach(Unit* unit);
void ai_picker_adjacent(Unit* unit);
void ai_picker_approach(Unit* unit);
void ai_picker_fallback(Unit* unit);
void ai_thrower_adjacent(Unit* unit);
void ai_thrower_approach(Unit* unit);
void ai_meat_adjacent(Unit* unit);
void ai_meat_approach(Unit* unit);
void ai_meat_fallback(Unit* unit);
void ai_enchanter_adjacent(Unit* unit);
void ai_enchanter_approach(Unit* unit);
void ai_enchanter_fallback(Unit* unit);
void ai_smell_adjacent(Unit* unit);
void ai_smell_approach(Unit* unit);
void ai_smell_fallback(Unit* unit);
void ai_once_erratic_adjacent(Unit* unit);
void ai_once_erratic_approach(Unit* unit);
void ai_once_erratic_fallback(Unit* unit);
void ai_once_adjacent(Unit* unit);
void ai_once_approach(Unit* unit);
void ai_once_fallback(Unit* unit);
void ai_ranged_adjacent(Unit* unit);
void ai_ranged_approach(Unit* unit);
void ai_ranged_fallback(Unit* unit);
void ai_keeper_adjacent(Unit* unit);
void ai_keeper_approach(Unit* unit);
void ai_keeper_fallback(Unit* unit);
void ai_sister_adjacent(Unit* unit);
void ai_sister_approach(Unit* unit);
void ai_sister_fallback(Unit* unit);
