#include "data/ai_records.h"

#include "dungeon/monster_behaviours.h"

// {adjacent, approach, fallback, targeting rule, range}. Rule and range of every record are
// fixed; records 29..32, 35 and 36 belong to no row and plan nothing.
const AiRecord ai_records[AI_RECORD_COUNT] = {
    {ai_attack_target, ai_approach, ai_wander, TARGET_PLAYER_SIDE, AI_RANGE_MELEE},  // 0 the charmed or revived player
    {ai_attack_target, ai_approach, ai_wander, TARGET_PLAYER_SIDE_BUT_DOLLS, AI_RANGE_MELEE},  // 1 the player striking allies
    {ai_attack_target, ai_approach, ai_wander, TARGET_ANYONE, AI_RANGE_MELEE},  // 2 berserk
    {ai_attack_target, ai_approach, ai_wander, TARGET_PLAYER_SIDE, AI_RANGE_MELEE},  // 3 melee
    {ai_attack_unless_player, ai_flee, ai_wander, TARGET_PLAYER_SIDE, AI_RANGE_MELEE},  // 4 confused
    {ai_archer_adjacent, ai_archer_approach, ai_wander, TARGET_PLAYER_SIDE, AI_RANGE_LINE},  // 5 archer: shoots while MP lasts
    {ai_attack_target, ai_line_shot, ai_wander, TARGET_PLAYER_SIDE, AI_RANGE_LINE},  // 6 line shooter
    {ai_attack_target, ai_special_or_approach, ai_wander, TARGET_PLAYER_SIDE, AI_RANGE_ROOM},  // 7 room caster
    {ai_burrow, ai_approach, ai_wander, TARGET_PLAYER_SIDE, AI_RANGE_MELEE},  // 8 burrower (sharks)
    {ai_idle, ai_idle, ai_idle, TARGET_PLAYER_SIDE, AI_RANGE_MELEE},  // 9 idle
    {ai_erratic_adjacent, ai_erratic_approach, ai_erratic_fallback, TARGET_PLAYER_SIDE, AI_RANGE_MELEE},  // 10 erratic
    {ai_erratic_adjacent, ai_erratic_approach, ai_erratic_approach, TARGET_PLAYER_SIDE, AI_RANGE_MELEE},  // 11 erratic, erratic when lost
    {ai_rise_adjacent, ai_rise_approach, support_fallback, TARGET_SUPPORT_RISE, AI_RANGE_LINE},  // 12 support: rise
    {ai_haste_adjacent, ai_haste_approach, support_fallback, TARGET_SUPPORT_HASTE, AI_RANGE_LINE},  // 13 support: two actions
    {ai_barrier_adjacent, ai_barrier_approach, support_fallback, TARGET_SUPPORT_BARRIER, AI_RANGE_LINE},  // 14 support: barrier
    {ai_healer_adjacent, ai_approach, ai_wander, TARGET_SUPPORT_HEAL, AI_RANGE_MELEE},  // 15 healer
    {ai_eater_adjacent, ai_eater_approach, ai_wander, TARGET_PLAYER_SIDE, AI_RANGE_MELEE},  // 16 item eater
    {ai_attack_target, ai_thief_approach, ai_wander, TARGET_PLAYER_SIDE, AI_RANGE_LINE},  // 17 thief
    {ai_picker_adjacent, ai_picker_approach, ai_picker_fallback, TARGET_PLAYER_SIDE, AI_RANGE_LINE},  // 18 item picker
    {ai_thrower_adjacent, ai_thrower_approach, ai_picker_fallback, TARGET_PLAYER_SIDE, AI_RANGE_ROOM},  // 19 item picker, room thrower
    {ai_meat_adjacent, ai_meat_approach, ai_meat_fallback, TARGET_PLAYER_SIDE, AI_RANGE_MELEE},  // 20 meat eater
    {ai_enchanter_adjacent, ai_enchanter_approach, ai_enchanter_fallback, TARGET_PLAYER_SIDE, AI_RANGE_MELEE},  // 21 enchanter
    {ai_smell_adjacent, ai_smell_approach, ai_smell_fallback, TARGET_PLAYER_SIDE, AI_RANGE_MELEE},  // 22 drawn by smell
    {ai_attack_target, ai_approach, ai_wander, TARGET_MONSTER_SIDE_BUT_STALKERS, AI_RANGE_MELEE},  // 23 dark stalker
    {ai_once_erratic_adjacent, ai_once_erratic_approach, ai_once_erratic_fallback, TARGET_PLAYER_SIDE, AI_RANGE_ANY},  // 24 once-only, then erratic
    {ai_once_adjacent, ai_once_approach, ai_once_fallback, TARGET_PLAYER_SIDE, AI_RANGE_ANY},  // 25 once-only, then melee
    {ai_ranged_adjacent, ai_ranged_approach, ai_ranged_fallback, TARGET_PLAYER_SIDE, AI_RANGE_ANY},  // 26 ranged by chance
    {ai_keeper_adjacent, ai_keeper_approach, ai_keeper_fallback, TARGET_PLAYER_SIDE, AI_RANGE_MELEE},  // 27 shopkeeper
    {ai_sister_adjacent, ai_sister_approach, ai_sister_fallback, TARGET_PLAYER_SIDE, AI_RANGE_MELEE},  // 28 shopkeeper's sister
    {nullptr, nullptr, nullptr, TARGET_PLAYER_SIDE, AI_RANGE_ANY},  // 29 unused
    {nullptr, nullptr, nullptr, TARGET_PLAYER_SIDE, AI_RANGE_ANY},  // 30 unused
    {nullptr, nullptr, nullptr, TARGET_PLAYER_SIDE, AI_RANGE_ANY},  // 31 unused
    {nullptr, nullptr, nullptr, TARGET_PLAYER_SIDE, AI_RANGE_ANY},  // 32 unused
    {dragon_plan_fire, dragon_plan_fire, dragon_plan_fire, TARGET_PLAYER_SIDE, AI_RANGE_ANY},  // 33 fire dragon
    {dragon_plan_ice, dragon_plan_ice, dragon_plan_ice, TARGET_PLAYER_SIDE, AI_RANGE_ANY},  // 34 ice dragon
    {nullptr, nullptr, nullptr, TARGET_PLAYER_SIDE, AI_RANGE_ANY},  // 35 unused
    {nullptr, nullptr, nullptr, TARGET_PLAYER_SIDE, AI_RANGE_ANY},  // 36 unused
    {ai_attack_target, ai_approach, ai_wander, TARGET_MONSTER_SIDE_OR_PLAYER, AI_RANGE_MELEE},  // 37 ally: melee
    {ai_attack_target, ai_line_shot, ai_wander, TARGET_MONSTER_SIDE_OR_PLAYER, AI_RANGE_LINE},  // 38 ally: line shooter
    {ai_attack_target, ai_thief_approach, ai_wander, TARGET_MONSTER_SIDE_OR_PLAYER, AI_RANGE_LINE},  // 39 ally: thief
    {ai_picker_adjacent, ai_picker_approach, ai_picker_fallback, TARGET_MONSTER_SIDE_OR_PLAYER, AI_RANGE_LINE},  // 40 ally: item picker
    {ai_thrower_adjacent, ai_thrower_approach, ai_picker_fallback, TARGET_MONSTER_SIDE_OR_PLAYER, AI_RANGE_ROOM},  // 41 ally: item picker, room thrower
    {ai_meat_adjacent, ai_meat_approach, ai_meat_fallback, TARGET_MONSTER_SIDE_OR_PLAYER, AI_RANGE_MELEE},  // 42 ally: meat eater
    {ai_enchanter_adjacent, ai_enchanter_approach, ai_enchanter_fallback, TARGET_MONSTER_SIDE_OR_PLAYER, AI_RANGE_MELEE},  // 43 ally: enchanter
    {ai_ranged_adjacent, ai_ranged_approach, ai_ranged_fallback, TARGET_MONSTER_SIDE_OR_PLAYER, AI_RANGE_ANY},  // 44 ally: ranged by chance
    {ai_erratic_adjacent, ai_erratic_approach, ai_erratic_fallback, TARGET_MONSTER_SIDE_OR_PLAYER, AI_RANGE_MELEE},  // 45 ally: erratic
    {ai_erratic_adjacent, ai_erratic_approach, ai_erratic_approach, TARGET_MONSTER_SIDE_OR_PLAYER, AI_RANGE_MELEE},  // 46 ally: erratic, erratic when lost
    {ai_attack_target, ai_approach, ai_wander, TARGET_MONSTER_SIDE_NEAR_PLAYER, AI_RANGE_MELEE},  // 47 unused melee
    {ai_attack_target, ai_approach, ai_wander, TARGET_MONSTER_SIDE, AI_RANGE_MELEE},  // 48 unused melee
    {ai_healer_adjacent, ai_approach, ai_wander, TARGET_ALLY_HEAL, AI_RANGE_MELEE},  // 49 ally: healer
    {ai_rise_adjacent, ai_rise_approach, support_fallback, TARGET_ALLY_RISE, AI_RANGE_LINE},  // 50 ally: support, rise
    {ai_haste_adjacent, ai_haste_approach, support_fallback, TARGET_ALLY_HASTE, AI_RANGE_LINE},  // 51 ally: support, two actions
    {ai_barrier_adjacent, ai_barrier_approach, support_fallback, TARGET_ALLY_BARRIER, AI_RANGE_LINE},  // 52 ally: support, barrier
};
